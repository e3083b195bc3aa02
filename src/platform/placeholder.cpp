// Keeps the platform library non-empty while a layer has no sources yet.
