// The service settings from the environment: defaults, each variable's rule and
// message, and the order in which a bad variable is found.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/service/settings.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

// Checks load_settings() by setting environment variables and looking at the Settings it returns
// or the ConfigError it throws. The tests share the process environment, so the fixture clears the
// variables listed here before and after each one. Checks of a bad value go through refusal(),
// which turns the outcome into text that can be compared with the expected message. A variable
// that a new test sets belongs in this list, or its value stays set for the tests that follow.
constexpr std::array<const char*, 15> kVariables = {
    "QZ_MODE",          "QZ_RETENTION",   "QZ_DATA_DIR",   "QZ_PUBLIC_ORIGIN", "QZ_BIND_HOST",
    "QZ_PORT",          "QZ_FRONTEND_DIST", "QZ_MAX_FILES", "QZ_MAX_FILE_MB",   "QZ_MAX_RUN_MB",
    "QZ_PURGE_INTERVAL_S", "QZ_MASK",     "QZ_IIF_DATE_FORMAT", "QZ_QBO_INTU_BID", "LOCALAPPDATA"};

class SettingsTest : public ::testing::Test {
 protected:
  // Values inherited from the shell are cleared first, then a data folder outside the program is
  // set, so a test that changes one variable is judged on that variable alone.
  void SetUp() override {
    for (const char* name : kVariables) ::unsetenv(name);
    ::setenv("QZ_DATA_DIR", "/tmp/cw-settings-test-data", 1);
  }
  void TearDown() override {
    for (const char* name : kVariables) ::unsetenv(name);
  }
  static void set(const char* name, const char* value) { ::setenv(name, value, 1); }
  // Gives the message of the ConfigError, or "accepted" when the settings load. Any other
  // exception passes through and fails the test.
  static std::string refusal() {
    try {
      (void)load_settings();
    } catch (const ConfigError& error) {
      return error.what();
    }
    return "accepted";
  }
};

TEST_F(SettingsTest, DefaultsOfTheDesktop) {
  ::unsetenv("QZ_DATA_DIR");
  set("LOCALAPPDATA", "/tmp/cw-settings-local");
  const Settings settings = load_settings();
  EXPECT_EQ(settings.mode, "desktop");
  EXPECT_EQ(settings.host, "127.0.0.1");
  EXPECT_EQ(settings.port, 8765);
  EXPECT_EQ(settings.data_dir, fs::path("/tmp/cw-settings-local/Sheafwright"));
  EXPECT_EQ(settings.frontend_dist, service_program_root() / "frontend" / "dist");
  EXPECT_EQ(settings.max_files, 50);
  // 50 MiB, as 50 * 1024 * 1024; the run limit below is 500 MiB.
  EXPECT_EQ(settings.max_file_bytes, 52428800);
  EXPECT_EQ(settings.max_run_bytes, 524288000);
  EXPECT_EQ(settings.default_retention, "7_days");
  EXPECT_EQ(settings.purge_interval_s, 3600);
  EXPECT_FALSE(settings.mask);
  EXPECT_TRUE(settings.export_options.intu_bid().empty());
  EXPECT_EQ(settings.export_options.iif_date_format(), "MM/DD/YYYY");
  EXPECT_FALSE(settings.public_origin);
  EXPECT_FALSE(settings.bind_host);
  // Both loopback names are expected, each with the port, since a browser may open the app under
  // either.
  EXPECT_EQ(settings.origins(), (std::set<std::string>{"http://127.0.0.1:8765", "http://localhost:8765"}));
  EXPECT_EQ(settings.hosts(), (std::set<std::string>{"127.0.0.1:8765", "localhost:8765"}));
  EXPECT_EQ(settings.runs_dir(), fs::path("/tmp/cw-settings-local/Sheafwright/runs"));
}

TEST_F(SettingsTest, WithoutLocalAppDataTheHomeDataFolder) {
  ::unsetenv("QZ_DATA_DIR");
  ::unsetenv("XDG_DATA_HOME");
  const Settings settings = load_settings();
  // The expected path is made canonical too, so a home folder reached through a symbolic link
  // still matches; weakly_canonical does not need the last folders to exist.
  EXPECT_EQ(settings.data_dir, fs::weakly_canonical(fs::path(std::getenv("HOME")) / ".local/share/Sheafwright"));
}

TEST_F(SettingsTest, EachVariableItsRule) {
  struct Case {
    const char* name;
    const char* value;
    const char* outcome;
  };
  // Some near pairs mark the edges of the rules. An empty port is accepted but one of only spaces
  // is not, and single underscores between digits pass where a double one fails. A number too long
  // for an integer type gets the range message, not the whole-number one. In the institution
  // pairs, one letter is too short and 21 are too long, 11 digits are too many, and a space next
  // to the equals sign is refused.
  constexpr std::array<Case, 36> kCases = {{
      {"QZ_MODE", "", "QZ_MODE must be 'desktop' or 'saas'"},
      {"QZ_MODE", "Desktop", "QZ_MODE must be 'desktop' or 'saas'"},
      {"QZ_RETENTION", "", "QZ_RETENTION must be on_close, 7_days or 30_days"},
      {"QZ_PORT", " 8080 ", "accepted"},
      {"QZ_PORT", "+8080", "accepted"},
      {"QZ_PORT", "1024", "accepted"},
      {"QZ_PORT", "65535", "accepted"},
      {"QZ_PORT", "0_8_080", "accepted"},
      {"QZ_PORT", "", "accepted"},
      {"QZ_PORT", "1023", "QZ_PORT must be between 1024 and 65535"},
      {"QZ_PORT", "65536", "QZ_PORT must be between 1024 and 65535"},
      {"QZ_PORT", "-1", "QZ_PORT must be between 1024 and 65535"},
      {"QZ_PORT", "99999999999999999999999", "QZ_PORT must be between 1024 and 65535"},
      {"QZ_PORT", "8080.0", "QZ_PORT must be a whole number"},
      {"QZ_PORT", "0x1f90", "QZ_PORT must be a whole number"},
      {"QZ_PORT", "abc", "QZ_PORT must be a whole number"},
      {"QZ_PORT", "   ", "QZ_PORT must be a whole number"},
      {"QZ_PORT", "80__80", "QZ_PORT must be a whole number"},
      {"QZ_MAX_FILES", "501", "QZ_MAX_FILES must be between 1 and 500"},
      {"QZ_MAX_FILE_MB", "0", "QZ_MAX_FILE_MB must be between 1 and 500"},
      {"QZ_MAX_RUN_MB", "5001", "QZ_MAX_RUN_MB must be between 1 and 5000"},
      {"QZ_PURGE_INTERVAL_S", "9", "QZ_PURGE_INTERVAL_S must be between 10 and 86400"},
      {"QZ_IIF_DATE_FORMAT", "dd/mm/yyyy", "QZ_IIF_DATE_FORMAT must be MM/DD/YYYY or DD/MM/YYYY"},
      {"QZ_IIF_DATE_FORMAT", " DD/MM/YYYY", "QZ_IIF_DATE_FORMAT must be MM/DD/YYYY or DD/MM/YYYY"},
      {"QZ_IIF_DATE_FORMAT", "", "accepted"},
      {"QZ_QBO_INTU_BID", ",", "accepted"},
      {"QZ_QBO_INTU_BID", "RBC=00000", "QZ_QBO_INTU_BID must be institution=digits pairs, comma-separated"},
      {"QZ_QBO_INTU_BID", "rbc = 00000", "QZ_QBO_INTU_BID must be institution=digits pairs, comma-separated"},
      {"QZ_QBO_INTU_BID", "r=00000", "QZ_QBO_INTU_BID must be institution=digits pairs, comma-separated"},
      {"QZ_QBO_INTU_BID", "abcdefghijklmnopqrstu=1", "QZ_QBO_INTU_BID must be institution=digits pairs, comma-separated"},
      {"QZ_QBO_INTU_BID", "rbc=12345678901", "QZ_QBO_INTU_BID must be institution=digits pairs, comma-separated"},
      {"QZ_QBO_INTU_BID", "rbc=", "QZ_QBO_INTU_BID must be institution=digits pairs, comma-separated"},
      {"QZ_QBO_INTU_BID", "rbc=1;td=2", "QZ_QBO_INTU_BID must be institution=digits pairs, comma-separated"},
      {"QZ_BIND_HOST", "0.0.0.0", "accepted"},
      // Environment values are bytes; those that are not UTF-8 are refused by the rule too.
      {"QZ_PORT", "80\xFF", "QZ_PORT must be a whole number"},
      {"QZ_QBO_INTU_BID", "rbc=1\xFF", "QZ_QBO_INTU_BID must be institution=digits pairs, comma-separated"},
  }};
  for (const Case& test : kCases) {
    SCOPED_TRACE(std::string(test.name) + "=" + test.value);
    set(test.name, test.value);
    // Each value is tried alone and unset afterwards; a bad one left in place could be reported
    // instead of the next case's variable.
    EXPECT_EQ(refusal(), test.outcome);
    ::unsetenv(test.name);
  }
}

TEST_F(SettingsTest, ValuesRead) {
  set("QZ_PORT", " 8080 ");
  set("QZ_MAX_FILE_MB", "1");
  set("QZ_MAX_RUN_MB", "5000");
  set("QZ_MASK", "1");
  set("QZ_QBO_INTU_BID", " rbc=00000 , td=00000 ,rbc=000");
  set("QZ_BIND_HOST", "0.0.0.0");
  set("QZ_PUBLIC_ORIGIN", "https://example.test");
  const Settings settings = load_settings();
  EXPECT_EQ(settings.port, 8080);
  EXPECT_EQ(settings.max_file_bytes, 1048576);
  // 5000 * 1048576 is more than 32 bits can hold, so this limit needs a 64-bit type.
  EXPECT_EQ(settings.max_run_bytes, 5242880000LL);
  EXPECT_TRUE(settings.mask);
  // Spaces around a pair are dropped, and the later of two pairs for one institution wins:
  // rbc=00000 is replaced by rbc=000. The digits are kept as text, so leading zeros survive.
  EXPECT_EQ(settings.export_options.intu_bid(), (std::map<std::string, std::string>{{"rbc", "000"}, {"td", "00000"}}));
  // Desktop mode reads neither hosted variable.
  EXPECT_FALSE(settings.public_origin);
  EXPECT_FALSE(settings.bind_host);
  // None of these turns masking on. The value is not trimmed as the port is, so " 1" counts as
  // off.
  for (const char* off : {"true", "yes", "0", " 1"}) {
    set("QZ_MASK", off);
    EXPECT_FALSE(load_settings().mask) << off;
  }
}

TEST_F(SettingsTest, TheFirstBadVariableInReadingOrderIsNamed) {
  set("QZ_RETENTION", "forever");
  set("QZ_PORT", "1");
  // Both variables are bad, and retention is reported because it is checked before the port.
  // Adding a bad mode then moves the report to the mode, which comes before both.
  EXPECT_EQ(refusal(), "QZ_RETENTION must be on_close, 7_days or 30_days");
  set("QZ_MODE", "cloud");
  EXPECT_EQ(refusal(), "QZ_MODE must be 'desktop' or 'saas'");
  ::unsetenv("QZ_MODE");
  ::unsetenv("QZ_RETENTION");
  ::unsetenv("QZ_PORT");
  set("QZ_IIF_DATE_FORMAT", "YYYY");
  set("QZ_QBO_INTU_BID", "X");
  // The earlier variables were unset first, as any bad one among them would be named instead of
  // the date format.
  EXPECT_EQ(refusal(), "QZ_IIF_DATE_FORMAT must be MM/DD/YYYY or DD/MM/YYYY");
}

TEST_F(SettingsTest, TheDataFolderStaysOutsideTheProgram) {
  const std::string message = "QZ_DATA_DIR must be outside the repository: runs hold client statements";
  set("QZ_DATA_DIR", service_program_root().c_str());
  EXPECT_EQ(refusal(), message);
  set("QZ_DATA_DIR", (service_program_root() / "data").c_str());
  // The program's own folder is refused, and so is a folder below it.
  EXPECT_EQ(refusal(), message);
  // A relative path is taken against the working folder first.
  const fs::path before = fs::current_path();
  // The working folder belongs to the whole process, so it is put back before the next check. The
  // check in between is an EXPECT, which lets the test go on to restore it even when it fails.
  fs::current_path(service_program_root());
  set("QZ_DATA_DIR", "runs-here");
  EXPECT_EQ(refusal(), message);
  fs::current_path(before);
  set("QZ_DATA_DIR", service_program_root().parent_path().c_str());
  // The parent folder contains the program but does not lie inside it, so it is accepted.
  EXPECT_EQ(refusal(), "accepted");
}

TEST_F(SettingsTest, HostedOrigins) {
  set("QZ_MODE", "saas");
  struct Case {
    const char* origin;
    bool accepted;
  };
  constexpr std::array<Case, 7> kCases = {{{"https://app.example.test", true},
                                           {"http://localhost:8000", true},
                                           {"http://127.0.0.1:8000", true},
                                           {"http://localhost", false},
                                           {"https://App.example.test", false},
                                           {"https://app.example.test/", false},
                                           {"https://app.example.test/path", false}}};
  // No origin is set yet: hosted mode refuses to start without one, where desktop mode leaves it
  // empty.
  EXPECT_EQ(refusal(), "QZ_PUBLIC_ORIGIN must be the https origin the app is served on");
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.origin);
    set("QZ_PUBLIC_ORIGIN", test.origin);
    EXPECT_EQ(refusal() == "accepted", test.accepted);
  }
  set("QZ_PUBLIC_ORIGIN", "https://app.example.test:8443");
  Settings settings = load_settings();
  // With QZ_BIND_HOST unset, hosted mode listens on all interfaces.
  EXPECT_EQ(settings.bind_host, "0.0.0.0");
  // Only the public origin's host is listed, without the loopback names of desktop mode. A port is
  // kept when the origin has one and none is added when it does not, as the last check shows.
  EXPECT_EQ(settings.hosts(), (std::set<std::string>{"app.example.test:8443"}));
  EXPECT_EQ(settings.origins(), (std::set<std::string>{"https://app.example.test:8443"}));
  set("QZ_PUBLIC_ORIGIN", "https://app.example.test");
  EXPECT_EQ(load_settings().hosts(), (std::set<std::string>{"app.example.test"}));
}

}  // namespace
}  // namespace cw
