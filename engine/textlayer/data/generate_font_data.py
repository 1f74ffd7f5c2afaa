#!/usr/bin/env python3
"""Writes engine/textlayer/internal/glyph_list.cpp from font data installed on this machine.

Run: engine/textlayer/data/generate_font_data.py --output engine/textlayer/internal/glyph_list.cpp

Sources, read where they exist; nothing is typed in by hand:
  --glyphlist PATH    the Adobe Glyph List ("name;XXXX[ XXXX...]" lines); without it, the
                      list as Debian's python3-fonttools carries it (fontTools.agl).
  --standard-afm PATH an AFM of a standard-encoded Type 1 text font: its "C <code> ; ...
                      N <name>" lines give the StandardEncoding glyph names. Default: Nimbus
                      Sans from Debian's fonts-urw-base35.
  --groff DIR         groff-base's data (default /usr/share/groff/<version>): the devps font
                      files (groff glyph -> PostScript glyph name and width, from Adobe's
                      AFMs) and the latin*.tmac files (ISO 8859 code -> groff glyph).

Without the glyph list, the list is the subset derivable from groff: a PostScript glyph
name whose groff glyph is a printable ASCII character (groff draws the input characters
' ` ^ ~ with typographic glyphs, so those four are left out) or is the glyph an ISO 8859
code stands for in latin1/latin9/latin2/latin5.tmac, read through Python's codecs. The
first source in that order wins. The same derivation keys the base-14 text fonts' widths
by Unicode text, with each font's spacewidth as the width of the space.
"""
import argparse
import glob
import os
import re
import sys

DEFAULT_STANDARD_AFMS = ["/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.afm"]


def fonttools_glyph_list():
    """The Adobe Glyph List as fontTools carries it, or None."""
    try:
        from fontTools import agl
    except ImportError:
        return None
    entries = {}
    for line in agl._aglText.splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        name, codes = line.split(";", 1)
        entries.setdefault(name, "".join(chr(int(code, 16)) for code in codes.split()))
    return entries
TEXT_FONTS = ["HR", "HB", "HI", "HBI", "TR", "TB", "TI", "TBI", "CR", "CB", "CI", "CBI"]
LATIN_TMACS = [("latin1.tmac", "iso8859_1"), ("latin9.tmac", "iso8859_15"), ("latin2.tmac", "iso8859_2"),
               ("latin5.tmac", "iso8859_9")]
TYPOGRAPHIC_ASCII = set("'`^~")


def read_glyph_list(path):
    entries = {}
    for line in open(path, encoding="ascii"):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        name, codes = line.split(";", 1)
        entries.setdefault(name, "".join(chr(int(code, 16)) for code in codes.split()))
    return entries


def read_afm_encoding(path):
    names = [""] * 256
    for line in open(path, encoding="latin-1"):
        match = re.match(r"C\s+(-?\d+)\s*;.*?\bN\s+(\S+)", line)
        if match and 0 <= int(match.group(1)) < 256:
            names[int(match.group(1))] = match.group(2)
    return names


def read_groff_font(path):
    """(internal name, {groff glyph: (PostScript name, width)}, space width)."""
    internal = None
    space_width = None
    glyphs = {}
    in_charset = False
    previous = None
    for line in open(path, encoding="latin-1"):
        line = line.rstrip("\n")
        if line.startswith("internalname "):
            internal = line.split()[1]
        if line.startswith("spacewidth "):
            space_width = int(line.split()[1])
        if line.startswith("charset"):
            in_charset = True
            continue
        if not in_charset or not line:
            continue
        fields = line.split("\t")
        # In the charset a line "#<tab>metrics..." is the glyph # (numbersign), not a
        # comment: skipping it left # without a width, so every word holding it was
        # boxed one glyph short, and made the ditto line after it (sh) repeat the
        # glyph before.
        if line.startswith("#") and fields[0] != "#":
            continue
        if len(fields) >= 2 and fields[1] == '"':
            if previous is not None:
                glyphs[fields[0]] = glyphs[previous]
            continue
        if len(fields) >= 5:
            glyphs[fields[0]] = (fields[4], int(fields[1].split(",")[0]))
            previous = fields[0]
    return internal, glyphs, space_width


def groff_glyph_texts(groff_dir):
    """{groff glyph: Unicode text}, first source wins."""
    texts = {}
    for code in range(0x21, 0x7F):
        char = chr(code)
        if char not in TYPOGRAPHIC_ASCII:
            texts.setdefault(char, char)
    for tmac, codec in LATIN_TMACS:
        path = os.path.join(groff_dir, "tmac", tmac)
        if not os.path.exists(path):
            continue
        for line in open(path, encoding="latin-1"):
            match = re.match(r"\.trin \\\[char(\d+)\]\\\[([^\]]+)\]\s*$", line)
            if match:
                texts.setdefault(match.group(2), bytes([int(match.group(1))]).decode(codec))
    return texts


def cpp_string(text):
    return '"' + "".join("\\x%02x" % b for b in text.encode("utf-8")) + '"'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--glyphlist")
    parser.add_argument("--standard-afm")
    parser.add_argument("--groff")
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    groff_dir = args.groff or next(iter(sorted(glob.glob("/usr/share/groff/[0-9]*"))), None)
    glyphlist_path = args.glyphlist
    standard_afm = args.standard_afm or next((p for p in DEFAULT_STANDARD_AFMS if os.path.exists(p)), None)
    standard = read_afm_encoding(standard_afm) if standard_afm else [""] * 256

    fonts = []
    glyph_texts = groff_glyph_texts(groff_dir) if groff_dir else {}
    derived = {}
    for font in TEXT_FONTS:
        path = os.path.join(groff_dir, "font", "devps", font) if groff_dir else None
        if not path or not os.path.exists(path):
            continue
        internal, glyphs, space_width = read_groff_font(path)
        # The font's inter-word space is the width of U+0020 by definition.
        widths = {" ": space_width} if space_width is not None else {}
        for groff_name, (ps_name, width) in glyphs.items():
            text = glyph_texts.get(groff_name)
            if text is None:
                continue
            derived.setdefault(ps_name, text)
            widths.setdefault(text, width)
        fonts.append((internal, sorted(widths.items())))
    agl_from_fonttools = None if glyphlist_path else fonttools_glyph_list()
    if glyphlist_path:
        glyphs = read_glyph_list(glyphlist_path)
        glyph_source = glyphlist_path
    elif agl_from_fonttools:
        glyphs = agl_from_fonttools
        glyph_source = "the Adobe Glyph List of fontTools.agl (python3-fonttools)"
    else:
        glyphs = derived
        glyph_source = "subset derived from groff-base " + str(groff_dir) + " (no glyph list installed)"

    out = ["// Generated by engine/textlayer/data/generate_font_data.py; do not edit.",
           "// glyph list: " + glyph_source,
           "// StandardEncoding names: " + (standard_afm or "none found on this machine"),
           "// MacExpertEncoding names: none found on this machine",
           "// base-14 widths: groff-base devps fonts, keyed by the derived Unicode text",
           '#include "engine/textlayer/internal/glyph_list.h"', "", "#include <algorithm>", "#include <utility>", "",
           "namespace cw {", "namespace {", "",
           "constexpr std::pair<std::string_view, std::string_view> kGlyphList[] = {",
           '    {"", ""},  // keeps the array non-empty; an empty name never resolves']
    for name in sorted(glyphs):
        out.append("    {%s, %s}," % (cpp_string(name), cpp_string(glyphs[name])))
    out += ["};", "", "constexpr std::array<std::string_view, 256> kStandardEncoding = {",
            "    " + ", ".join(cpp_string(name) for name in standard) + "};",
            "constexpr std::array<std::string_view, 256> kMacExpertEncoding = {};", ""]
    for index, (internal, widths) in enumerate(fonts):
        out.append("constexpr std::pair<std::string_view, int> kWidths%d[] = {" % index)
        out += ["    {%s, %d}," % (cpp_string(text), width) for text, width in widths]
        out.append("};")
    out.append("")
    out.append("struct Base14 {")
    out.append("  std::string_view name;")
    out.append("  const std::pair<std::string_view, int>* begin;")
    out.append("  const std::pair<std::string_view, int>* end;")
    out.append("};")
    out.append("constexpr Base14 kBase14[] = {")
    for index, (internal, widths) in enumerate(fonts):
        out.append("    {%s, std::begin(kWidths%d), std::end(kWidths%d)}," % (cpp_string(internal), index, index))
    out.append('    {"", nullptr, nullptr},')
    out += ["};", "", "}  // namespace", "",
            "std::optional<std::string_view> glyph_list_lookup(std::string_view name) {",
            "  if (name.empty()) return std::nullopt;",
            "  auto found = std::lower_bound(std::begin(kGlyphList), std::end(kGlyphList), name,",
            "                                [](const auto& entry, std::string_view key) { return entry.first < key; });",
            "  if (found == std::end(kGlyphList) || found->first != name) return std::nullopt;",
            "  return found->second;", "}", "",
            "const std::array<std::string_view, 256>& standard_encoding_names() { return kStandardEncoding; }",
            "const std::array<std::string_view, 256>& mac_expert_encoding_names() { return kMacExpertEncoding; }", "",
            "std::optional<int> base14_width(std::string_view font_name, std::string_view text) {",
            "  for (const Base14& font : kBase14) {",
            "    if (font.name.empty() || font.name != font_name) continue;",
            "    auto found = std::lower_bound(font.begin, font.end, text,",
            "                                  [](const auto& entry, std::string_view key) { return entry.first < key; });",
            "    if (found == font.end || found->first != text) return std::nullopt;",
            "    return found->second;", "  }", "  return std::nullopt;", "}", "",
            "bool is_base14_text_font(std::string_view font_name) {",
            "  return std::any_of(std::begin(kBase14), std::end(kBase14),",
            "                     [&](const Base14& font) { return !font.name.empty() && font.name == font_name; });",
            "}", "", "}  // namespace cw"]
    with open(args.output, "w") as handle:
        handle.write("\n".join(out) + "\n")


if __name__ == "__main__":
    sys.exit(main())
