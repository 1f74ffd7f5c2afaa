/*
 * Collects object bodies as plain text and writes them out as a PDF, measuring each byte offset
 * while the output grows. pdf_of_pages drives the builder through a whole document, from the page
 * tree to the catalog, and picks one of the two ways of writing it. Fonts, images and forms must
 * be added to the same builder first, because a page refers to them by number in its resource
 * text. Bodies are written as given, without checks. TempFile then puts the bytes on disk for code
 * that reads from a path.
 */
#pragma once
// Builds small PDF files in code: numbered objects, streams, a cross-reference
// table and a trailer, so each interpreter rule gets an exact fixture.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace cw::testing {

class PdfBuilder {
 public:
  // Returns the object number of the new object.
  int add(const std::string& body) {
    // The number is the size after the push, so numbering starts at 1; entry 0 belongs to the head
    // of the free list.
    objects_.push_back(body);
    return static_cast<int>(objects_.size());
  }
  // Length is added here and counts the data alone, not the newline before endstream, so the
  // entries passed in must not set it.
  int add_stream(const std::string& dictionary_entries, const std::string& data) {
    return add("<< " + dictionary_entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
               "\nendstream");
  }
  // Reserve a number now, fill it later (for parents that name their kids).
  int reserve() { return add(""); }
  // The number must come from an earlier add or reserve, since it is used as an index without a
  // check.
  void set(int number, const std::string& body) { objects_[number - 1] = body; }

  // Every object that is not a stream goes into one object stream, indexed by a
  // cross-reference stream (PDF 1.5 packing).
  std::string build_packed(int root) const {
    std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    const int count = static_cast<int>(objects_.size());
    // The object stream and the cross-reference stream take the two numbers after the last object,
    // so rows below needs count + 3 entries, including entry 0.
    const int container = count + 1;
    const int xref_number = count + 2;
    std::vector<int> packed;
    std::string header;
    std::string body;
    for (int i = 0; i < count; ++i) {
      // A stream may not sit inside an object stream. It is recognised by its text, so a plain
      // body must not contain this keyword followed by a newline.
      if (objects_[i].find("stream\n") != std::string::npos) continue;
      packed.push_back(i + 1);
      // Offsets count from the start of the packed bodies, so each is taken before its body is
      // appended. After a first body of 10 characters and its newline, the second starts at 11.
      header += std::to_string(i + 1) + " " + std::to_string(body.size()) + " ";
      body += objects_[i] + "\n";
    }
    std::vector<std::string> rows(xref_number + 1);
    // Field widths of 1, 4 and 2 bytes, high byte first, matching the W entry below: row(1, 300,
    // 0) gives 01 00 00 01 2C 00 00.
    auto row = [](int type, long field2, int field3) {
      std::string bytes(1, static_cast<char>(type));
      for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((field2 >> shift) & 0xFF);
      bytes += static_cast<char>((field3 >> 8) & 0xFF);
      bytes += static_cast<char>(field3 & 0xFF);
      return bytes;
    };
    rows[0] = row(0, 0, 65535);
    for (int i = 0; i < count; ++i) {
      auto index = std::find(packed.begin(), packed.end(), i + 1);
      if (index != packed.end()) {
        // For a packed object the row holds the container's number and the position inside it,
        // which must follow the order of the header pairs.
        rows[i + 1] = row(2, container, static_cast<int>(index - packed.begin()));
        continue;
      }
      rows[i + 1] = row(1, static_cast<long>(out.size()), 0);
      out += std::to_string(i + 1) + " 0 obj\n" + objects_[i] + "\nendobj\n";
    }
    std::string data = header + body;
    rows[container] = row(1, static_cast<long>(out.size()), 0);
    out += std::to_string(container) + " 0 obj\n<< /Type /ObjStm /N " + std::to_string(packed.size()) + " /First " +
           std::to_string(header.size()) + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream\nendobj\n";
    std::size_t xref = out.size();
    // The cross-reference stream lists itself, so its row has to be filled before the rows are
    // joined into the table.
    rows[xref_number] = row(1, static_cast<long>(xref), 0);
    std::string table;
    for (const std::string& entry : rows) table += entry;
    out += std::to_string(xref_number) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(xref_number + 1) +
           " /W [1 4 2] /Root " + std::to_string(root) + " 0 R /Length " + std::to_string(table.size()) +
           " >>\nstream\n" + table + "\nendstream\nendobj\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
  }

  std::string build(int root, const std::string& extra_trailer = "") const {
    std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      // Taken before the object is written, so it points at the object's number; the first is 15,
      // the length of the two header lines.
      offsets.push_back(out.size());
      out += std::to_string(i + 1) + " 0 obj\n" + objects_[i] + "\nendobj\n";
    }
    std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects_.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
      char line[32];
      // A table entry must be exactly 20 bytes, which is why a space stands before the newline.
      std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
      out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects_.size() + 1) + " /Root " + std::to_string(root) + " 0 R " +
           extra_trailer + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
  }

 private:
  // Object n is at index n - 1. Nothing is ever removed, so a number once given out stays valid.
  std::vector<std::string> objects_;
};

struct PageSpec {
  std::string content;
  std::string resources = "<< >>";  // written inline into the page
  std::string extra = "";           // further page entries (/Rotate 90, /MediaBox ...)
};

// A document of the given pages under one page tree with a letter media box.
inline std::string pdf_of_pages(PdfBuilder& builder, const std::vector<PageSpec>& pages,
                                const std::string& tree_extra = "/MediaBox [0 0 612 792]", bool packed = false) {
  // The tree's number is needed before its body can be written: each page names it as parent,
  // while the tree lists pages that do not exist yet.
  int tree = builder.reserve();
  std::string kids;
  for (const PageSpec& page : pages) {
    int content = builder.add_stream("", page.content);
    int number = builder.add("<< /Type /Page /Parent " + std::to_string(tree) + " 0 R /Resources " + page.resources +
                             " /Contents " + std::to_string(content) + " 0 R " + page.extra + " >>");
    kids += std::to_string(number) + " 0 R ";
  }
  // Pages inherit the media box from here, so a caller passing its own tree_extra has to supply
  // one there or in each page.
  builder.set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " " + tree_extra + " >>");
  // A second call on the same builder adds a new tree and catalog; the earlier ones stay in the
  // file, but the trailer's Root no longer leads to them.
  int catalog = builder.add("<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
  return packed ? builder.build_packed(catalog) : builder.build(catalog);
}

// Helvetica, WinAnsi, every code 500 units wide except the space (250).
inline std::string helvetica_dictionary() {
  std::string widths;
  for (int code = 32; code <= 126; ++code) widths += code == 32 ? "250 " : "500 ";
  return "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding /FirstChar 32 /LastChar 126 "
         "/Widths [" + widths + "] >>";
}

// A file that removes itself at the end of the test.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes, const std::string& suffix = ".pdf") {
    // The counter keeps names apart within a process, and the process id keeps apart tests running
    // side by side.
    static int counter = 0;
    path_ = (std::filesystem::temp_directory_path() /
             ("cw_textlayer_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + suffix)).string();
    // The unnamed stream closes at the end of the statement, so the bytes are written out before
    // anyone opens the path.
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~TempFile() { std::filesystem::remove(path_); }
  // A copy would remove the same file a second time, and possibly while the other object still
  // needs it.
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace cw::testing
