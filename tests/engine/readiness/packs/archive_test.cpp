/*
 * Checks how pack archives are built: which member names are accepted, and whether the finished
 * bytes open in an independent zip reader. Name rules are tested through safe_member alone, then
 * through zip_files, which must refuse an archive holding a bad name. Valid archives go through
 * read_back, which runs Python on temporary files and returns what it saw as text to compare.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/readiness/packs/packs.h"

namespace cw::readiness {
namespace {

TEST(SafeMember, KeepsNamesInsideTheArchive) {
  // An accepted name comes back unchanged. Names are refused when empty, when they hold a
  // backslash, colon, tab or line break, or when splitting at slashes leaves a piece that is
  // empty, "." or "..". That last rule also covers leading, trailing and doubled slashes, while
  // "..hidden" passes because the whole piece is compared.
  const struct {
    const char* name;
    bool safe;
  } cases[] = {
      {"year_chain.csv", true},
      {"months/2024-03/readiness.txt", true},
      {"..hidden/.profile", true},  // pieces that only begin with dots
      {"caf\u00e9 r\u00e9sum\u00e9.txt", true},
      {"with space and \x7f.txt", true},
      {"", false},
      {"/etc/passwd", false},
      {"months/", false},
      {"months//readiness.txt", false},
      {"./readiness.txt", false},
      {"months/../../x", false},
      {"months/.", false},
      {"..", false},
      {"months\\2024-03.txt", false},
      {"C:readiness.txt", false},
      {"a\tb.csv", false},
      {"a\nb.csv", false},
      {"a\rb.csv", false},
  };
  for (const auto& c : cases) {
    if (c.safe) {
      EXPECT_EQ(safe_member(c.name), c.name);
    } else {
      // Caught by hand instead of with EXPECT_THROW so that the message can be checked as well as
      // the type.
      try {
        safe_member(c.name);
        ADD_FAILURE() << "accepted " << c.name;
      } catch (const InvalidValue& error) {
        EXPECT_STREQ(error.what(), "unsafe zip member name") << c.name;
      }
    }
  }
  // The explicit length keeps the zero byte and what follows it; built from the bare literal, the
  // string would stop at "a", an acceptable name.
  EXPECT_THROW(safe_member(std::string("a\0b", 3)), InvalidValue);
}

// Reads the archive back with Python's zipfile and prints, per member: name, method,
// flag bits, the content's hex; then whether the archive tests clean.
std::string read_back(const std::string& archive) {
  const auto dir = std::filesystem::temp_directory_path();
  const auto zip_path = dir / ("pack_" + std::to_string(::getpid()) + ".zip");
  const auto script_path = dir / ("pack_" + std::to_string(::getpid()) + ".py");
  // The unnamed stream closes at the end of the statement, so the bytes are on disk before Python
  // opens the file.
  std::ofstream(zip_path, std::ios::binary) << archive;
  std::ofstream(script_path, std::ios::binary)
      << "import sys, zipfile\n"
         "with zipfile.ZipFile(sys.argv[1]) as z:\n"
         "    for i in z.infolist():\n"
         "        print(i.filename, i.compress_type, hex(i.flag_bits), z.read(i).hex(), i.date_time[0] >= 2020)\n"
         "    print('bad' if z.testzip() else 'ok')\n";
  // Error output is merged in, so a Python traceback appears in the failed comparison.
  const std::string command = "/usr/bin/python3 '" + script_path.string() + "' '" + zip_path.string() + "' 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[512];
  while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // pclose waits for Python to finish, so the files are removed only after it is done with them.
  if (pipe != nullptr) pclose(pipe);
  std::filesystem::remove(zip_path);
  std::filesystem::remove(script_path);
  return output;
}

TEST(ZipFiles, DeflatedMembersInTheGivenOrderReadBackByPython) {
  // The literal is split because "a" is a hex digit and would otherwise be read as part of the
  // \xBF escape.
  const std::string csv = "\xEF\xBB\xBF" "a,b\r\n1,2\r\n";
  const std::string archive = zip_files({{"readiness.txt", "Month-end\r\n"},
                                         {"months/2024-03/r\u00e9sum\u00e9.csv", csv},
                                         {"empty.txt", ""}});
  // Method 8 (Deflate); no flag bits but the UTF-8 name flag 0x800.
  EXPECT_EQ(read_back(archive),
            "readiness.txt 8 0x0 4d6f6e74682d656e640d0a True\n"
            "months/2024-03/r\u00e9sum\u00e9.csv 8 0x800 efbbbf612c620d0a312c320d0a True\n"
            "empty.txt 8 0x0  True\n"
            "ok\n")
      << "(python3 comes from scripts/install-deps.sh)";
  // An empty list still gives a valid archive, with no member lines before "ok".
  EXPECT_EQ(read_back(zip_files({})), "ok\n");
}

TEST(ZipFiles, AnUnsafeNameGivesNoArchive) {
  try {
    const std::string bytes = zip_files({{"readiness.txt", "x"}, {"../escape.txt", "y"}});
    ADD_FAILURE() << "built " << bytes.size() << " bytes";
  } catch (const InvalidValue& error) {
    EXPECT_STREQ(error.what(), "unsafe zip member name");
  }
}

}  // namespace
}  // namespace cw::readiness
