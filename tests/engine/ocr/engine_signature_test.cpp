/*
 * Checks that an engine signature follows the bytes of the model files a recogniser uses, and that
 * page cache names built on it stop matching once a model changes. The fixture writes two model
 * folders with the same content, "a" and "b", and points the environment at "a"; tests then switch
 * folders or rewrite, replace and delete files, and compare signatures before and after.
 * Signatures are worked out from the environment at the time of the call, so the variables must be
 * set first.
 */
#include "engine/ocr/engine_signature.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/errors.h"
#include "engine/ocr/engine_settings.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/ocr_pages.h"
#include "engine/ocr/page_cache.h"
#include "tests/engine/ocr/env_guard.h"

namespace fs = std::filesystem;

namespace cw {
namespace {

// Stand-in model files: a signature reads their bytes, never loads them.
class EngineSignature : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test processes running side by side apart. Each model
  // file holds its own name as content, so the files differ from one another while the two sets
  // match byte for byte.
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("engine-signature-" + std::to_string(::getpid()));
    // Clearing first matters within a run too: one test calls SetUp again for each case, to
    // restore the file the case before deleted and to drop its cache.
    fs::remove_all(folder_);
    for (const char* set : {"a", "b"}) {
      for (std::string_view name : {kDetectionModel, kDirectionModel, kRecognitionModel, kCharacterFile}) {
        write(folder_ / set / "models" / name, std::string(name));
      }
      for (std::string_view language : {kWordLanguage, kOrientationLanguage}) {
        write(folder_ / set / "tessdata" / (std::string(language) + ".traineddata"), std::string(language));
      }
    }
    models_.set((folder_ / "a" / "models").string());
    tessdata_.set((folder_ / "a" / "tessdata").string());
    cache_.set((folder_ / "cache").string());
  }
  void TearDown() override { fs::remove_all(folder_); }

  static void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary, closed at the end of the statement, so the whole text is in the
    // file before a signature reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }

  fs::path folder_;
  testing::EnvGuard models_{"CW_MODELS_DIR", std::nullopt};
  testing::EnvGuard tessdata_{"TESSDATA_PREFIX", std::nullopt};
  testing::EnvGuard cache_{std::string(CACHE_ENV), std::nullopt};
};

TEST_F(EngineSignature, FollowsEachModelFileTheRecogniserLoads) {
  struct Case {
    std::string_view recogniser;
    fs::path changed;  // under a set's folder
    // A function and not a string, because the suffix has to be worked out anew after each change
    // to the files.
    std::function<std::string()> suffix;
  };
  // Each case pairs one model file with a suffix that has to depend on it. The direction model is
  // paired with 180, where the other cases of that recogniser pass 0.
  const std::vector<Case> cases = {
      {ENGINE_RAPIDOCR, fs::path("models") / kDetectionModel, [] { return boxes_suffix("", ENGINE_RAPIDOCR, 0); }},
      {ENGINE_RAPIDOCR, fs::path("models") / kDirectionModel, [] { return boxes_suffix("", ENGINE_RAPIDOCR, 180); }},
      {ENGINE_RAPIDOCR, fs::path("models") / kRecognitionModel,
       [] { return boxes_suffix("-masthead", ENGINE_RAPIDOCR, 0); }},
      {ENGINE_RAPIDOCR, fs::path("models") / kCharacterFile, [] { return boxes_suffix("img3000", ENGINE_RAPIDOCR, 0); }},
      {ENGINE_ONNXTR, fs::path("tessdata") / "eng.traineddata", [] { return boxes_suffix("", ENGINE_ONNXTR, 180); }},
      {ORIENTATION_CLASSIFIER, fs::path("tessdata") / "osd.traineddata", [] { return orientation_suffix(""); }},
      {ORIENTATION_CLASSIFIER, fs::path("tessdata") / "osd.traineddata", [] { return orientation_suffix("img3000"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.changed.string());
    SetUp();
    const std::string before = engine_signature(c.recogniser);
    const std::string name_before = c.suffix();
    EXPECT_EQ(before.size(), 64u);
    // The same bytes in another folder are the same engine.
    models_.set((folder_ / "b" / "models").string());
    tessdata_.set((folder_ / "b" / "tessdata").string());
    EXPECT_EQ(engine_signature(c.recogniser), before);
    EXPECT_EQ(c.suffix(), name_before);
    // One file changed, in place or gone, is another engine.
    write(folder_ / "b" / c.changed, "retrained");
    EXPECT_NE(engine_signature(c.recogniser), before);
    EXPECT_NE(c.suffix(), name_before);
    fs::remove(folder_ / "b" / c.changed);
    // A missing model does not stop the signature from being made; it only has to differ from the
    // one with the file in place.
    EXPECT_NE(engine_signature(c.recogniser), before);
    EXPECT_NE(c.suffix(), name_before);
  }
}

TEST_F(EngineSignature, AModelReplacedAtTheSameSizeAndTimeIsReadAgain) {
  const fs::path model = folder_ / "a" / "models" / kRecognitionModel;
  write(model, "weights-one");
  const std::string before = engine_signature(ENGINE_RAPIDOCR);
  // Kept for the next run beside the page cache.
  EXPECT_FALSE(fs::is_empty(folder_ / "cache" / "model-digests"));
  EXPECT_EQ(engine_signature(ENGINE_RAPIDOCR), before);

  // Another file moved over it, its time set back: only its inode and change time differ.
  const fs::file_time_type written = fs::last_write_time(model);
  write(folder_ / "replacement", "weights-two");
  // The time is set before the move because a rename keeps it. The two texts are both 11
  // characters long, so the size agrees as well.
  fs::last_write_time(folder_ / "replacement", written);
  fs::rename(folder_ / "replacement", model);
  // These two hold the test to its premise: if size or time differed, the new signature would
  // prove nothing about the harder case.
  ASSERT_EQ(fs::file_size(model), std::string("weights-one").size());
  ASSERT_EQ(fs::last_write_time(model), written);
  const std::string after = engine_signature(ENGINE_RAPIDOCR);
  EXPECT_NE(after, before);

  // A kept digest that is damaged is no answer: the file is read again.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_ / "cache" / "model-digests"))
    write(entry.path(), "{\"version\": 2, \"digest\": ");
  write(folder_ / "replacement", "weights-one");
  fs::rename(folder_ / "replacement", model);
  // With the first bytes back the first signature returns, though the file is a new one: the value
  // depends on content, while inode and times only decide whether to read again.
  EXPECT_EQ(engine_signature(ENGINE_RAPIDOCR), before);
}

TEST_F(EngineSignature, NothingIsKeptWhileTheCacheIsOff) {
  cache_.set(std::string(CACHE_OFF));
  const std::string on_file = engine_signature(ENGINE_RAPIDOCR);
  EXPECT_EQ(on_file.size(), 64u);
  // SetUp names the cache folder without creating it, so finding it here would mean the signature
  // had written something.
  EXPECT_FALSE(fs::exists(folder_ / "cache"));
}

// The close reads read with the pinned model: another pinned model is another
// second engine, and so is none, when the system's model stands in.
TEST_F(EngineSignature, TheSecondEngineFollowsTheCloseReadsModel) {
  testing::EnvGuard pinned{"CW_TESSDATA_DIR", (folder_ / "pinned").string()};
  write(folder_ / "pinned" / (std::string(kWordLanguage) + ".traineddata"), "pinned");
  // Makes sure the pinned folder is the one in use, or the comparisons below would be about the
  // system's model.
  ASSERT_EQ(close_read_datapath(), folder_ / "pinned");
  const std::string before = engine_signature(ENGINE_ONNXTR);
  write(folder_ / "pinned" / (std::string(kWordLanguage) + ".traineddata"), "pinned, retrained");
  const std::string retrained = engine_signature(ENGINE_ONNXTR);
  EXPECT_NE(retrained, before);
  fs::remove(folder_ / "pinned" / (std::string(kWordLanguage) + ".traineddata"));
  // The variable still names the folder, but without the model file in it the folder is no longer
  // used.
  EXPECT_EQ(close_read_datapath(), std::nullopt);
  EXPECT_NE(engine_signature(ENGINE_ONNXTR), retrained);
}

TEST_F(EngineSignature, EachRecogniserHasItsOwn) {
  EXPECT_NE(engine_signature(ENGINE_RAPIDOCR), engine_signature(ENGINE_ONNXTR));
  EXPECT_NE(engine_signature(ENGINE_ONNXTR), engine_signature(ORIENTATION_CLASSIFIER));
  // An unknown recogniser is refused with an exception, not given a signature that could end up in
  // a cache name.
  EXPECT_THROW(engine_signature("tesseract"), InvalidValue);
}

TEST_F(EngineSignature, ACacheFilledBeforeAModelChangeNoLongerAnswers) {
  write(folder_ / "input.pdf", "abc");
  // The key comes from the bytes "abc" written to the file above, which is how the stored entry
  // and the lookup by path meet.
  const std::string key = content_key("abc");
  cache_put(cache_path(key, 200, 0, boxes_suffix("", ENGINE_RAPIDOCR, 0)), {});
  // Shows that the entry, though empty, is found at first, so the later miss can only come from
  // the model change.
  EXPECT_TRUE(is_cached(folder_ / "input.pdf", 200));
  write(folder_ / "a" / "models" / kRecognitionModel, "retrained");
  // The entry was stored under a name with the old signature; the lookup now builds its name from
  // the new one and does not meet it.
  EXPECT_FALSE(is_cached(folder_ / "input.pdf", 200));
}

TEST_F(EngineSignature, TheSystemModelFolderFollowsTesseractsOwnRule) {
  EXPECT_EQ(system_tessdata_dir(), folder_ / "a" / "tessdata");
  // The distribution's folder, where its language packages put the models; an empty
  // variable is as if unset.
  tessdata_.set("");
  // Taken with the variable empty, to be compared with the folder found when it is unset.
  const fs::path distributions = system_tessdata_dir();
  tessdata_.set(std::nullopt);
  EXPECT_EQ(system_tessdata_dir(), distributions);
  // The fixture's folders are out of play here, so this needs both language models to be installed
  // on the machine that runs the test.
  EXPECT_TRUE(holds_model(system_tessdata_dir(), kOrientationLanguage));
  EXPECT_TRUE(holds_model(system_tessdata_dir(), kWordLanguage));
}

}  // namespace
}  // namespace cw
