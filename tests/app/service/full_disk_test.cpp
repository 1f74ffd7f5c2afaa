// A full disk or a data folder that cannot be written to answered every write with
// "Something went wrong. Try again.", and a run whose result did not fit ended as if
// the engine had failed. Each now says what the disk did and names the folder. The
// data folder is put on a small disk of its own, where this machine lets a test
// mount one.
#include <sys/mount.h>

#include <fstream>

#include "app/service/upload_form.h"
#include "app/store/processor.h"
#include "engine/core/atomic_file.h"
#include "tests/app/service/service_fixture.h"

namespace cw::service_test {
namespace {

class FullDisk : public ServiceFixture {
 protected:
  void SetUp() override {
    disk_ = folder_.path() / "disk";
    fs::create_directories(disk_);
    if (::mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=4m,mode=0700") != 0) {
      GTEST_SKIP() << "no small disk can be mounted here";
    }
    mounted_ = true;
  }
  void TearDown() override {
    ServiceFixture::TearDown();
    if (mounted_) ::umount2(disk_.c_str(), MNT_DETACH);
  }
  void start_on_disk(EngineStep engine = golden_engine) {
    start([this](Settings& settings) { settings.data_dir = disk_ / "data"; }, std::move(engine));
  }
  // Fills what is left of the disk but `spare` bytes.
  void fill(std::size_t spare = 0) const {
    if (spare > 0) std::ofstream(disk_ / "spare", std::ios::binary) << std::string(spare, 'x');
    {
      std::ofstream filler(disk_ / "filler", std::ios::binary);
      const std::string block(4096, 'x');
      while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
      }
    }
    fs::remove(disk_ / "spare");
  }

  fs::path disk_;
  bool mounted_ = false;
};

TEST_F(FullDisk, AWriteToAFullOrReadOnlyDiskSaysSoAndNamesTheFolder) {
  start_on_disk();
  const std::string data = (disk_ / "data").string();
  struct Case {
    const char* why;
    std::function<void()> make;
    std::function<void()> undo;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"the disk is full", [this] { fill(); }, [this] { fs::remove(disk_ / "filler"); },
       "The disk that holds " + data + " is full. Free some space on it and try again."},
      {"the disk is read-only",
       [this] { ASSERT_EQ(::mount(nullptr, disk_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=4m"), 0); },
       [this] { ASSERT_EQ(::mount(nullptr, disk_.c_str(), nullptr, MS_REMOUNT, "size=4m"), 0); },
       "The folder " + data + " cannot be written to. Make it writable and try again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    c.make();
    const Reply refused = put_json("/api/settings", R"({"retention":"30_days"})");
    EXPECT_EQ(refused.status, 507) << refused.body;
    EXPECT_EQ(refused.json()["detail"], c.says) << refused.body;
    c.undo();
    EXPECT_EQ(put_json("/api/settings", R"({"retention":"30_days"})").status, 200);
  }
}

TEST_F(FullDisk, ARunWhoseResultDoesNotFitSaysSoNotThatTheEngineFailed) {
  // The disk fills while the run is read: room is left for the run's record, not its result.
  start_on_disk([this](const std::vector<InputDocument>& inputs, const Bytes& key, const PageListener& on_page) {
    fill(12288);
    return golden_engine(inputs, key, on_page);
  });
  const Reply created = upload({{"files", "%PDF-1.4 a client's statement", "march.pdf"}});
  ASSERT_EQ(created.status, 201) << created.body;
  const Json progress = wait_for_run(created.json()["run_id"]);
  EXPECT_EQ(progress["status"], "failed") << progress.dump();
  const Json meta = parse_json(read_file(disk_ / "data" / "runs" / created.json()["run_id"].get<std::string>() / "meta.json"));
  EXPECT_EQ(meta["error"], std::string(RESULT_NOT_SAVED) + " The disk that holds " + (disk_ / "data" / "runs").string() +
                               " is full. Free some space on it and try again.")
      << meta.dump();
}

TEST_F(FullDisk, AnUploadTheDiskCannotHoldTwiceSaysSoWithWhatItNeedsAndWhatIsFree) {
  // An upload is written twice before it is answered (as received, then where it is
  // kept): 2.7 MB with 3.3 MB free failed half-way through its second copy, and once
  // both copies were gone the disk took writes again, so the refusal said nothing.
  start_on_disk();
  const std::string data = (disk_ / "data").string();
  const std::string statement = "%PDF-1.4\n" + std::string(2'831'155 - 9, 'p');  // 2.7 MB
  const std::string small = "%PDF-1.4\n" + std::string(524'288 - 9, 'p');        // 0.5 MB
  const auto left_behind = [this] {
    std::size_t files = 0;
    for (const char* folder : {"staging", "runs", "intake"}) {
      std::error_code missing;
      for (fs::recursive_directory_iterator it(disk_ / "data" / folder, missing), end; !missing && it != end; ++it)
        files += it->is_regular_file() ? 1 : 0;
    }
    return files;
  };
  const std::vector<const char*> paths = {"/api/runs", "/api/intake"};
  fill(3'460'300);  // 3.3 MB left
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    const Reply refused = from_result(client().Post(path, form({{"files", statement, "march.pdf"}})));
    EXPECT_EQ(refused.status, 507) << refused.body;
    EXPECT_EQ(refused.json()["detail"],
              "The disk that holds " + data +
                  " is short of space for this upload: its 2.7 MB are written twice while they are stored (as "
                  "received, then where they are kept), so it needs 5.4 MB, and 3.3 MB is free. Free some space on "
                  "it and try again.")
        << refused.body;
    EXPECT_EQ(left_behind(), 0u);
  }
  // What the disk can hold twice is taken: the rule is the two copies, not a reserve.
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    const Reply taken = from_result(client().Post(path, form({{"files", small, "april.pdf"}})));
    EXPECT_EQ(taken.status, 201) << taken.body;
  }
}

TEST_F(FullDisk, AStagedFileTheDiskDidNotTakeIsNeverHandedOn) {
  // A small file stays in the stream's buffer until the stream closes; the close was
  // not read, so a file the disk never took went on as an empty upload.
  const StagingFolder staging(disk_, "qz-upload-");
  fill();
  httplib::Request request;
  request.set_header("Content-Type", "multipart/form-data; boundary=b");
  httplib::Response response;
  const std::string content = "%PDF-1.4\n" + std::string(100, 'p');
  const httplib::MultipartFormData part{
      .name = "files", .content = "", .filename = "march.pdf", .content_type = "application/pdf"};
  const httplib::ContentReader body([](const httplib::ContentReceiver&) { return false; },
                                    [&](const httplib::MultipartContentHeader& header,
                                        const httplib::ContentReceiver& receive) {
                                      return header(part) && receive(content.data(), content.size());
                                    });
  const RequestContext context{.request = request, .response = response, .body = &body, .body_limit = 1 << 20};
  try {
    (void)read_upload_form(context, staging, 1);
    ADD_FAILURE() << "an upload the disk did not take was read as staged";
  } catch (const fs::filesystem_error& refused) {
    EXPECT_EQ(refused.code(), std::errc::no_space_on_device);
  }
}

}  // namespace
}  // namespace cw::service_test
