/*
 * Writes OFX bytes to a temporary file, runs ofxdump on it and collects the printed values into an
 * OfxDump. Parsing goes line by line: a transaction heading opens a new entry, and the labelled
 * lines after it fill that entry. Tests ask ofxdump_available() first, since an empty optional
 * means only that the temporary file could not be created.
 */
#pragma once
// Reads an OFX file back with libofx's ofxdump, the reader a ledger would use.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace cw::testing {

struct DumpedTransaction {
  std::string date;  // "Jan  5 2025"
  std::string amount;
  std::string fitid;
  std::string payee;
  std::string memo;
};

struct OfxDump {
  std::vector<DumpedTransaction> transactions;
  std::string ledger_balance;
  std::string errors;
  // libofx sets Intuit's own sign-on element aside and says so: its value, "" when none.
  std::string intu_bid;
};

inline bool ofxdump_available() { return std::filesystem::exists("/usr/bin/ofxdump"); }

// Gives an empty string both when the label is absent and when nothing follows it, so callers
// treat empty as "no value on this line".
inline std::string after(const std::string& line, const std::string& label) {
  const std::size_t at = line.find(label);
  return at == std::string::npos ? std::string() : line.substr(at + label.size());
}

inline std::optional<OfxDump> ofxdump(const std::string& bytes) {
  char path[] = "/tmp/cw_ofx_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return std::nullopt;
  close(fd);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before ofxdump opens it.
  std::ofstream(path, std::ios::binary) << bytes;
  // Merging stderr into the pipe lets the loop below see the library's messages along with the
  // dump.
  const std::string command = std::string("/usr/bin/ofxdump ") + path + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[4096];
  while (pipe != nullptr && fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  if (pipe != nullptr) pclose(pipe);
  std::filesystem::remove(path);

  OfxDump dump;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find("ERROR") != std::string::npos) dump.errors += line + "\n";
    if (line.starts_with("ofx_proc_transaction()")) dump.transactions.emplace_back();
    if (std::string value = after(line, "removed: <INTU.BID>"); !value.empty()) {
      if (value.back() == '\r') value.pop_back();
      dump.intu_bid = value;
    }
    if (line.find("    Ledger balance: ") == 0) dump.ledger_balance = after(line, "Ledger balance: ");
    // Lines before the first transaction heading have no entry to fill, and back() on an empty
    // vector would be undefined.
    if (dump.transactions.empty()) continue;
    DumpedTransaction& last = dump.transactions.back();
    if (const std::string value = after(line, "Date posted: "); !value.empty()) {
      // Drops the weekday and the time: "Sun Jan  5 12:00:00 2025 UTC" becomes "Jan  5 2025". The
      // year is taken eight characters from the end, so exactly four characters must follow it.
      last.date = value.substr(4, 6) + " " + value.substr(value.size() - 8, 4);
    }
    if (const std::string value = after(line, "Total money amount: "); !value.empty()) last.amount = value;
    if (const std::string value = after(line, "ID for this transaction: "); !value.empty()) last.fitid = value;
    if (const std::string value = after(line, "transaction description: "); !value.empty()) last.payee = value;
    if (const std::string value = after(line, "(memo): "); !value.empty()) last.memo = value;
  }
  return dump;
}

}  // namespace cw::testing
