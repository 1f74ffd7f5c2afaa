#pragma once
// How other PDF producers draw the same page: transformations of a kit PDF's bytes
// that change how each figure is written, never what a viewer sees of it (unless the
// transformation says so).
#include <string>

namespace cw::fixture {

enum class Pieces {
  // Two show operations one after the other: "($12) Tj (.40) Tj".
  kAbutting,
  // One array with a kern a reader cannot see (0.008 em), as a producer's rounding
  // or a font's pair kerning leaves it: "[($12) -8 (.40)] TJ".
  kKerned,
  // The same array with the kern tightening the pieces by as much.
  kTightened,
  // The pieces a quarter em apart: a gap anyone sees, two words on the page.
  kGapped,
};

// Every figure the pages show (a string holding digits, a point and two digits) drawn
// in two pieces cut before its decimal point, as `pieces` says; the file written anew.
std::string with_figures_in_pieces(const std::string& pdf, Pieces pieces);

// The file locked by a password, as a producer's "protect with a password" writes it
// (AES-256): no reader opens it without the password.
std::string with_password(const std::string& pdf, const std::string& password);

}  // namespace cw::fixture
