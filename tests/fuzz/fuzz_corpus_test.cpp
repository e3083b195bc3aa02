// Inputs that once crashed or fooled the scene loader, the session reader and the model loader
// (kept in tests/fuzz/corpus/, the same files seed the fuzz run): each is refused with one
// short line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/session_recording.h"
#include "platform/model/gltf_loader.h"
#include "platform/scenefile/scene_file.h"

namespace {

// `kind` is the folder under fuzz/corpus. A missing folder makes the iterator throw, which fails
// the test.
std::vector<std::filesystem::path> corpus(const char* kind) {
  std::vector<std::filesystem::path> files;
  for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(KERBSIDE_TEST_SOURCE) /
                                                     "fuzz" / "corpus" / kind))
    files.push_back(e.path());
  // Directory order is unspecified, so sorting keeps the order of failures the same between runs.
  std::sort(files.begin(), files.end());
  return files;
}

std::string bytesOf(const std::filesystem::path& file) {
  // Binary mode and stream-buffer iterators keep every byte, including whitespace and line
  // endings, so the parser sees the exact input.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void expectOneShortLine(const std::string& message, const std::filesystem::path& file) {
  // An empty message means the loader reported no error, which is how an accepted scene shows up
  // here.
  EXPECT_FALSE(message.empty()) << file.filename() << " was accepted";
  EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  EXPECT_LT(message.size(), 400u) << message;
}

TEST(FuzzCorpus, EverySceneInputIsRefusedWithOneLine) {
  const auto files = corpus("scene");
  // Without this check an empty folder would pass, since the loop would have nothing to test.
  ASSERT_FALSE(files.empty());
  for (auto& f : files)
    expectOneShortLine(kb::buildSceneText(bytesOf(f), f.filename().string(), nullptr).error, f);
}

TEST(FuzzCorpus, EverySessionInputIsRefusedWithOneLine) {
  const auto files = corpus("session");
  ASSERT_FALSE(files.empty());
  for (auto& f : files) {
    std::string error;
    // The return value and the message are checked apart, so a refusal without a reason fails as
    // well.
    EXPECT_FALSE(kb::parseSession(bytesOf(f), &error)) << f.filename();
    expectOneShortLine(error, f);
  }
}

TEST(FuzzCorpus, EveryModelInputIsRefusedWithOneLine) {
  const auto files = corpus("model");
  ASSERT_FALSE(files.empty());
  for (auto& f : files) {
    const kb::ModelLoad load = kb::parseModel(bytesOf(f), f.filename().string());
    EXPECT_FALSE(load.model) << f.filename();
    expectOneShortLine(load.error, f);
  }
}

}  // namespace
