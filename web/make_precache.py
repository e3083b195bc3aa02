#!/usr/bin/env python3
"""Writes SITE_DIR/precache.js: every file of the built site with its SHA-256, and a version
made from all of them, for the service worker (sw.js) to cache and check.

    web/make_precache.py SITE_DIR

Run it after everything else is in the site. sw.js and precache.js themselves are left out:
the browser fetches and updates the worker's own scripts.
"""
import hashlib
import json
import os
import sys

SKIP = {"sw.js", "precache.js"}


def file_hashes(site):
    files = {}
    for folder, dirs, names in os.walk(site):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in sorted(names):
            if name.startswith("."):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, site).replace(os.sep, "/")
            if rel in SKIP:
                continue
            h = hashlib.sha256()
            with open(path, "rb") as f:
                for block in iter(lambda: f.read(1 << 20), b""):
                    h.update(block)
            files[rel] = h.hexdigest()
    return files


def main():
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        sys.exit("usage: make_precache.py SITE_DIR")
    site = sys.argv[1]
    files = file_hashes(site)
    for needed in ("index.html", "kerbside.js", "kerbside.wasm"):
        if needed not in files:
            sys.exit("make_precache.py: %s has no %s" % (site, needed))
    version = hashlib.sha256("".join("%s %s\n" % kv for kv in sorted(files.items())).encode()).hexdigest()[:16]
    text = ("// Written by web/make_precache.py: the site's files and their SHA-256.\n"
            "self.KERBSIDE_PRECACHE = %s;\n" % json.dumps({"version": version, "files": files}, indent=1, sort_keys=True))
    with open(os.path.join(site, "precache.js"), "w") as f:
        f.write(text)
    print("precache.js: %d files, version %s" % (len(files), version))


if __name__ == "__main__":
    main()
