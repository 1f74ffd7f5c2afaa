/*
 * Tests the path a photo takes from file to clean PNG: open_upright decodes and turns it, measure
 * and check judge its quality, and pixels_only writes it out again without metadata. Tests that
 * need files use a fixture with its own temporary folder, and the others build a Photo in memory.
 * Most thresholds are probed from both sides with the default CaptureLimits, so a change to a
 * default will show up here as a failed boundary case.
 */
#include "engine/intake/images.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/engine/intake/photo_fixture.h"

namespace cw {
namespace {

namespace fx = photo_fixture;

// The folder name joins the process id and the test name, so tests running at the same time in
// separate processes do not overwrite each other's files.
class PhotoFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("cw-images-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Some loops below pass the same name for every case, so a call has to replace whatever an
  // earlier one left there.
  std::filesystem::path file(const std::string& name, const std::string& bytes) {
    const auto path = dir_ / name;
    fx::write_bytes(path, bytes);
    return path;
  }
  std::filesystem::path dir_;
};

// Opens a file that must be refused and returns the reason, checking on the way that the
// exception's text is exactly the reason's name. If the refusal wraps another exception, its text
// goes to cause; with nothing nested, rethrow_if_nested returns quietly and cause stays empty.
PhotoRefusal refusal_of_opening(const std::filesystem::path& path, std::string* cause = nullptr) {
  try {
    open_upright(path, CaptureLimits{});
  } catch (const ImageRefused& refused) {
    EXPECT_EQ(std::string(refused.what()), std::string(photo_refusal_name(refused.reason())));
    if (cause != nullptr) {
      try {
        std::rethrow_if_nested(refused);
      } catch (const std::exception& nested) {
        *cause = nested.what();
      }
    }
    return refused.reason();
  }
  ADD_FAILURE() << "opened";
  // The function must return something after recording the failure. Glare is a reason no caller
  // here expects from opening, so the caller's comparison fails too.
  return PhotoRefusal::glare;
}

// 6000 x 10000 is 60,000,000 pixels, and that still decodes. The next test declares 6001 x 10000,
// which is 60,010,000, and is refused. Note that cv::Mat takes rows before columns.
TEST_F(PhotoFiles, DeclaringExactlyMaxPixelsDecodes) {
  cv::Mat big(10000, 6000, CV_8UC1, cv::Scalar(200));
  cv::putText(big, "PAGE", cv::Point(500, 5000), cv::FONT_HERSHEY_SIMPLEX, 20, cv::Scalar(20), 30);
  const Photo photo = open_upright(file("big.jpg", fx::encode(".jpg", big)), CaptureLimits{});
  EXPECT_EQ(photo.width(), 6000);
  EXPECT_EQ(photo.height(), 10000);
  EXPECT_EQ(photo.format, PixelFormat::grey);
}

TEST_F(PhotoFiles, RefusesWhatCannotOrMustNotBeDecoded) {
  const cv::Mat small(20, 30, CV_8UC3, cv::Scalar(90, 120, 200));
  const std::string jpeg = fx::encode(".jpg", small);
  const std::string png = fx::encode(".png", small);
  // Random pixels compress poorly, so half of this file's bytes ends well inside the image data
  // rather than in the headers.
  cv::Mat noisy(300, 400, CV_8UC3);
  cv::randu(noisy, 0, 255);
  const std::string full = fx::encode(".jpg", noisy);
  // Each case is written to disk under its own name. Some contents deliberately disagree with the
  // extension, such as plain text in notes.png.
  struct Case {
    const char* why;
    std::string name;
    std::string bytes;
    PhotoRefusal expected;
  };
  const Case cases[] = {
      // one pixel row over the limit: refused on the header alone
      {"jpeg over max_pixels", "over.jpg", fx::jpeg_declaring(jpeg, 6001, 10000), PhotoRefusal::image_too_large},
      {"png over max_pixels", "over.png", fx::declaring(png, 6001, 10000), PhotoRefusal::image_too_large},
      // past the decoder's own ceiling it is the decoder that refuses
      {"jpeg over the ceiling", "bomb.jpg", fx::jpeg_declaring(jpeg, 20000, 10000), PhotoRefusal::image_unreadable},
      {"png over the ceiling", "bomb.png", fx::declaring(png, 20000, 10000), PhotoRefusal::image_unreadable},
      {"empty file", "empty.jpg", "", PhotoRefusal::image_unreadable},
      {"text file", "notes.png", "Dear client, the statement is attached.\n", PhotoRefusal::image_unreadable},
      {"jpeg cut in half", "half.jpg", full.substr(0, full.size() / 2), PhotoRefusal::image_unreadable},
      {"png cut in half", "half.png", png.substr(0, png.size() / 2), PhotoRefusal::image_unreadable},
      // a tiny image data stream under a header that declares more rows than it holds
      {"png short of data", "short.png", fx::declaring(png, 30, 2000), PhotoRefusal::image_unreadable},
      {"gif", "anim.gif", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", PhotoRefusal::image_unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::string cause;
    EXPECT_EQ(refusal_of_opening(file(c.name, c.bytes), &cause), c.expected);
    // A refusal as unreadable must carry the underlying error as a nested exception. A file over
    // the pixel limit is refused by comparing sizes, so no cause is demanded there.
    if (c.expected == PhotoRefusal::image_unreadable) { EXPECT_FALSE(cause.empty()); }
  }
  std::string cause;
  // A file that does not exist is reported in the same way as a damaged one, with its cause
  // attached.
  EXPECT_EQ(refusal_of_opening(dir_ / "missing.jpg", &cause), PhotoRefusal::image_unreadable);
  EXPECT_FALSE(cause.empty());
}

// Reads the process's current data size from Linux's status file. The figure there is in kB, hence
// the factor 1024, and stoll skips the padding before the digits and stops at the unit. Returns 0
// when the file or the line is absent.
std::int64_t data_segment_bytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmData:", 0) == 0) return std::stoll(line.substr(7)) * 1024;
  }
  return 0;
}

// With the data segment capped 10 MB above what the process holds, a decoded pixel buffer
// could not be made: the refusal proves nothing was decoded.
TEST_F(PhotoFiles, OversizedHeadersAreRefusedWithoutDecoding) {
  const std::string jpeg = fx::encode(".jpg", cv::Mat(20, 30, CV_8UC3, cv::Scalar(1, 2, 3)));
  const auto too_large = file("over.jpg", fx::jpeg_declaring(jpeg, 6001, 10000));
  const auto bomb = file("bomb.jpg", fx::jpeg_declaring(jpeg, 20000, 10000));
  // Runs only inside the child process that EXPECT_EXIT starts, because the lowered limit would
  // otherwise stay in force for the remaining tests. The exit code tells the outcome: 0 the
  // expected refusal, 1 another refusal, 2 any other exception, 3 the limit could not be set, 4
  // the file was opened.
  const auto capped = [](const std::filesystem::path& path, PhotoRefusal expected) {
    // Both the soft and the hard limit are set. Even at one byte a pixel, 6001 x 10000 needs about
    // 60 MB, far more than the 10 MB of headroom.
    const rlimit limit{static_cast<rlim_t>(data_segment_bytes() + 10'000'000),
                       static_cast<rlim_t>(data_segment_bytes() + 10'000'000)};
    if (setrlimit(RLIMIT_DATA, &limit) != 0) std::exit(3);
    try {
      open_upright(path, CaptureLimits{});
    } catch (const ImageRefused& refused) {
      std::exit(refused.reason() == expected ? 0 : 1);
    } catch (...) {
      std::exit(2);
    }
    std::exit(4);
  };
  EXPECT_EXIT(capped(too_large, PhotoRefusal::image_too_large), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(capped(bomb, PhotoRefusal::image_unreadable), ::testing::ExitedWithCode(0), "");
  // The cap is real: the same child fails once it must decode that much.
  cv::Mat real(4000, 4000, CV_8UC3, cv::Scalar(10, 200, 30));
  // Decoded, this image takes 4000 x 4000 x 3 = 48,000,000 bytes. Code 2 means that something
  // other than ImageRefused came out, so running out of memory is not passed off as a refusal of
  // the photo. The expected reason given to the lambda plays no part.
  const auto decodable = file("real.jpg", fx::encode(".jpg", real));
  EXPECT_EXIT(capped(decodable, PhotoRefusal::image_too_large), ::testing::ExitedWithCode(2), "");
}

// Orientation 6 asks for a quarter turn, so 4000 x 3000 as stored becomes 3000 x 4000. Value 1 and
// a missing tag both leave the photo as stored, and the short side is 3000 in every case.
TEST_F(PhotoFiles, OrientationSixTurnsTheLongSideUpright) {
  cv::Mat wide(3000, 4000, CV_8UC3, cv::Scalar(180, 180, 180));
  const std::string jpeg = fx::encode(".jpg", wide);
  const Photo turned = open_upright(file("six.jpg", fx::with_orientation(jpeg, 6)), CaptureLimits{});
  EXPECT_EQ(turned.width(), 3000);
  EXPECT_EQ(turned.height(), 4000);
  EXPECT_EQ(measure(turned, CaptureLimits{}).short_side, 3000);
  for (const auto& [name, bytes] : {std::pair{"one.jpg", fx::with_orientation(jpeg, 1)}, std::pair{"none.jpg", jpeg}}) {
    SCOPED_TRACE(name);
    const Photo as_is = open_upright(file(name, bytes), CaptureLimits{});
    EXPECT_EQ(as_is.width(), 4000);
    EXPECT_EQ(as_is.height(), 3000);
    EXPECT_EQ(measure(as_is, CaptureLimits{}).short_side, 3000);
  }
}

// A 3 x 2 image a b c / d e f, shown as the EXIF standard defines each value.
TEST_F(PhotoFiles, EachOrientationPutsEveryPixelWhereTheStandardSays) {
  // Each pixel's grey value is a letter's character code. PNG is lossless, so the letters can be
  // read back exactly after the turn.
  const cv::Mat stored = (cv::Mat_<std::uint8_t>(2, 3) << 'a', 'b', 'c', 'd', 'e', 'f');
  const std::string png = fx::png_of(stored, PNG_COLOR_TYPE_GRAY);
  struct Case {
    int value;
    const char* shown;  // rows separated by '/'
  };
  // Values 5 to 8 swap width and height, giving two columns and three rows. With 6, a clockwise
  // turn, the stored left column a, d is read from the bottom up and becomes the top row "da".
  const Case cases[] = {
      {1, "abc/def"},       {2, "cba/fed"},       {3, "fed/cba"},    {4, "def/abc"},
      {5, "ad/be/cf"},      {6, "da/eb/fc"},      {7, "fc/eb/da"},   {8, "cf/be/ad"},
      {0, "abc/def"},  // not a defined value: unturned
      {9, "abc/def"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const Photo photo =
        open_upright(file("o.png", fx::with_chunk(png, "eXIf", fx::tiff_orientation(c.value))), CaptureLimits{});
    std::string shown;
    // The loops use the photo's own width and height, so a turn that moved pixels without swapping
    // the dimensions would also give a wrong string.
    for (int y = 0; y < photo.height(); ++y) {
      if (y > 0) shown += '/';
      for (int x = 0; x < photo.width(); ++x) shown += static_cast<char>(photo.pixels.at<std::uint8_t>(y, x));
    }
    EXPECT_EQ(shown, c.shown);
  }
  const Photo untagged = open_upright(file("plain.png", png), CaptureLimits{});
  EXPECT_EQ(untagged.width(), 3);
  EXPECT_EQ(untagged.pixels.at<std::uint8_t>(0, 2), 'c');
}

// Opening neither drops alpha nor reduces depth: 40000 would not fit in 8 bits, so reading it back
// proves that the 16-bit samples survived. Reducing them is left to pixels_only.
TEST_F(PhotoFiles, PngSamplesStayAsTheFileHoldsThem) {
  cv::Mat grey_alpha(4, 5, CV_8UC2, cv::Scalar(77, 10));
  cv::Mat deep(4, 5, CV_16UC1, cv::Scalar(40000));
  const Photo with_alpha = open_upright(file("ga.png", fx::png_of(grey_alpha, PNG_COLOR_TYPE_GRAY_ALPHA)), {});
  EXPECT_EQ(with_alpha.format, PixelFormat::grey_alpha);
  EXPECT_EQ(with_alpha.pixels.channels(), 2);
  const Photo sixteen = open_upright(file("deep.png", fx::encode(".png", deep)), {});
  EXPECT_EQ(sixteen.format, PixelFormat::grey);
  EXPECT_EQ(sixteen.pixels.depth(), CV_16U);
  EXPECT_EQ(sixteen.pixels.at<std::uint16_t>(1, 1), 40000);
  const Photo palette = open_upright(file("pal.png", fx::palette_png(6, 2)), {});
  EXPECT_EQ(palette.format, PixelFormat::palette);
}

TEST(PhotoMeasures, GreyCopyAndRegionsOfAFourByThreeThousandPhoto) {
  const Photo photo{cv::Mat(3000, 4000, CV_8UC3, cv::Scalar(120, 130, 140)), PixelFormat::rgb};
  // The long side goes from 4000 to 1200, a factor of 0.3, and 3000 becomes 900.
  const cv::Mat grey = grey_copy(photo, 1200);
  EXPECT_EQ(grey.cols, 1200);
  // The channels differ on purpose in this check: taking them in blue-first order would give
  // 131.85 and so 132, not 128.
  EXPECT_EQ(grey.rows, 900);
  // 0.299 * 120 + 0.587 * 130 + 0.114 * 140 = 128.05
  EXPECT_EQ(grey.at<std::uint8_t>(450, 600), 128);
  // Boxes hold left, top, right and bottom, with right and bottom just past the last pixel. The
  // strips take 3 per cent of each dimension (27 of 900 rows, 36 of 1200 columns), the middle runs
  // from a fifth to four fifths, and each of the 12 x 12 cells is 100 x 75.
  const MeasureRegions regions = measure_regions(1200, 900, CaptureLimits{});
  EXPECT_EQ(regions.strips[0], (Box{0, 0, 1200, 27}));
  EXPECT_EQ(regions.strips[1], (Box{0, 873, 1200, 900}));
  EXPECT_EQ(regions.strips[2], (Box{0, 0, 36, 900}));
  EXPECT_EQ(regions.strips[3], (Box{1164, 0, 1200, 900}));
  EXPECT_EQ(regions.middle, (Box{240, 180, 960, 720}));
  EXPECT_EQ(regions.grid, 12);
  EXPECT_EQ(regions.cell(0, 0), (Box{0, 0, 100, 75}));
  EXPECT_EQ(regions.cell(11, 11), (Box{1100, 825, 1200, 900}));
}

TEST(PhotoMeasures, SizesAtTheirBoundaries) {
  const auto copy_of = [](int width, int height) {
    const cv::Mat grey = grey_copy(Photo{cv::Mat(height, width, CV_8UC1, cv::Scalar(9)), PixelFormat::grey}, 1200);
    return std::pair{grey.cols, grey.rows};
  };
  EXPECT_EQ(copy_of(1200, 800), (std::pair{1200, 800}));  // exactly measure_side: full size
  // 800 x 1200 / 1201 is 799.3, which rounds to 799, so even one pixel over the limit changes both
  // dimensions.
  EXPECT_EQ(copy_of(1201, 800), (std::pair{1200, 799}));  // one more: reduced
  EXPECT_EQ(copy_of(300, 200), (std::pair{300, 200}));    // never enlarged
  struct Case {
    int width;
    int strip;  // columns in the left and right strips
  };
  // Strip width is 3 per cent of the width with halves rounded to the even number. For 16 columns
  // that is 0.48, which would round to 0, but a strip is at least one pixel wide.
  const Case cases[] = {{150, 4} /* 4.5 goes to 4 */, {250, 8} /* 7.5 goes to 8 */, {16, 1}, {1200, 36}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(measure_regions(c.width, 100, CaptureLimits{}).strips[2].right, c.strip);
  }
  // Under five pixels wide the middle spans the whole width.
  const MeasureRegions narrow = measure_regions(4, 100, CaptureLimits{});
  // A fifth of 4 columns is 0.8, cut down to 0, so nothing is taken off either side.
  EXPECT_EQ(narrow.middle.left, 0);
  EXPECT_EQ(narrow.middle.right, 4);
}

TEST(PhotoMeasures, DensityCountsValuesFromTheEdgeLevel) {
  cv::Mat edges(2, 2, CV_8UC1, cv::Scalar(0));
  edges.at<std::uint8_t>(0, 0) = 40;
  edges.at<std::uint8_t>(0, 1) = 39;
  // One of the four values reaches the edge level of 40; 39 falls short, giving 1 / 4. The empty
  // box on the next line would otherwise divide by zero.
  EXPECT_DOUBLE_EQ(edge_density(edges, Box{0, 0, 2, 2}), 0.25);
  EXPECT_DOUBLE_EQ(edge_density(edges, Box{1, 1, 1, 1}), 0.0);  // no pixel: counted over 1
}

Photo grey_photo(const cv::Mat& grey) { return Photo{grey, PixelFormat::grey}; }

// Uses whole drawn pages instead of invented numbers, so it ties the default thresholds to what
// the measures really yield. The streamed values print only on failure and show how far off a
// measure was.
TEST(PhotoChecks, DrawnPagesPassOrAreRefusedForWhatTheyShow) {
  const cv::Mat page = fx::drawn_page(2480, 3508, 220, 250);
  const Checked sharp = check(grey_photo(page), CaptureLimits{});
  ASSERT_TRUE(sharp.measures.has_value());
  EXPECT_FALSE(sharp.refusal.has_value()) << photo_refusal_name(*sharp.refusal) << " sharpness "
                                          << sharp.measures->sharpness << " strip "
                                          << sharp.measures->edge_strip_density;

  cv::Mat blurred;
  // The same page that passed above is softened, so blur is the only thing that can explain the
  // refusal.
  cv::GaussianBlur(page, blurred, cv::Size(), 9.0);
  const Checked soft = check(grey_photo(blurred), CaptureLimits{});
  EXPECT_EQ(soft.refusal, PhotoRefusal::image_too_blurred) << soft.measures->sharpness;

  const Checked cut = check(grey_photo(fx::drawn_page(2480, 3508, -300, 0)), CaptureLimits{});
  EXPECT_EQ(cut.refusal, PhotoRefusal::page_edge_cut_off)
      << cut.measures->edge_strip_density << " middle " << cut.measures->edge_middle_density;

  // Too small and blurred: the size test wins, and every measure is still taken.
  cv::Mat small;
  cv::GaussianBlur(fx::drawn_page(600, 850, 60, 60), small, cv::Size(), 6.0);
  const Checked tiny = check(grey_photo(small), CaptureLimits{});
  EXPECT_EQ(tiny.refusal, PhotoRefusal::image_too_small);
  ASSERT_TRUE(tiny.measures.has_value());
  // Equality with a separate call to measure shows that check does not stop measuring once the
  // size test has failed. The sharpness is below 60 as well, so the blur refusal would have
  // applied had size not come first.
  EXPECT_EQ(*tiny.measures, measure(grey_photo(small), CaptureLimits{}));
  EXPECT_EQ(tiny.measures->short_side, 600);
  EXPECT_LT(tiny.measures->sharpness, 60.0);
}

TEST(PhotoChecks, GlareCountsCellsBlownAtTheirShare) {
  // 900 x 1200 is measured at full size: cells of 75 x 100 pixels.
  const cv::Mat page = fx::drawn_page(900, 1200, 90, 90);
  // Whitens the given number of whole cells side by side, starting at the third column of the
  // sixth row. The clone is needed because copying a cv::Mat shares its pixels, and the white
  // patches would pile up in page from one call to the next.
  const auto with_blown = [&](int cells) {
    cv::Mat shot = page.clone();
    for (int cell = 0; cell < cells; ++cell) shot(cv::Rect(75 * (2 + cell), 100 * 5, 75, 100)).setTo(255);
    return check(grey_photo(shot), CaptureLimits{});
  };
  const Checked five = with_blown(5);
  EXPECT_EQ(five.refusal, PhotoRefusal::glare);
  // The grid has 12 x 12 = 144 cells. Five blown cells are a share of about 0.035 and are refused,
  // while four, about 0.028, pass.
  EXPECT_DOUBLE_EQ(five.measures->blown_cell_share, 5.0 / 144.0);
  const Checked four = with_blown(4);
  EXPECT_FALSE(four.refusal.has_value());
  EXPECT_DOUBLE_EQ(four.measures->blown_cell_share, 4.0 / 144.0);

  // Exactly 85 per cent of a cell's pixels blown counts; one pixel fewer does not.
  cv::Mat exact = page.clone();
  // 75 x 85 = 6375 pixels out of the cell's 7500 is exactly 0.85. The value 250 is the lowest that
  // counts as blown, so setting one pixel to 249 takes the cell below its share.
  exact(cv::Rect(0, 0, 75, 85)).setTo(250);
  cv::Mat short_one = exact.clone();
  short_one.at<std::uint8_t>(0, 0) = 249;
  EXPECT_DOUBLE_EQ(measure(grey_photo(exact), CaptureLimits{}).blown_cell_share, 1.0 / 144.0);
  EXPECT_DOUBLE_EQ(measure(grey_photo(short_one), CaptureLimits{}).blown_cell_share, 0.0);

  // A grid of 0 or less is one cell: the whole copy.
  CaptureLimits one_cell;
  // Used as it stands, a grid of 0 would mean dividing by zero. With one cell the share can only
  // be 0 or 1: the all-white photo gives 1, and the drawn page has too few white pixels to reach
  // 85 per cent.
  for (const int grid : {0, -3}) {
    one_cell.glare_grid = grid;
    EXPECT_DOUBLE_EQ(measure(grey_photo(cv::Mat(1200, 900, CV_8UC1, cv::Scalar(255))), one_cell).blown_cell_share, 1.0);
    EXPECT_DOUBLE_EQ(measure(grey_photo(page), one_cell).blown_cell_share, 0.0);
  }
}

TEST(PhotoChecks, FirstRefusalAtEachThreshold) {
  // Each value here only just passes, so every case below can change one or two fields and the
  // verdict follows from those alone.
  const Measures passing{.short_side = 900, .sharpness = 60.0, .edge_strip_density = 0.059,
                         .edge_middle_density = 0.0, .blown_cell_share = 4.0 / 144.0};
  struct Case {
    const char* why;
    Measures measures;
    std::optional<PhotoRefusal> expected;
  };
  // Changes a copy, so passing stays the same for all cases.
  const auto with = [&](auto change) {
    Measures m = passing;
    change(m);
    return m;
  };
  const Case cases[] = {
      {"every value at its passing boundary", passing, std::nullopt},
      {"short side 899", with([](Measures& m) { m.short_side = 899; }), PhotoRefusal::image_too_small},
      {"small and blurred: size first", with([](Measures& m) { m.short_side = 899; m.sharpness = 1.0; }),
       PhotoRefusal::image_too_small},
      {"sharpness just under 60", with([](Measures& m) { m.sharpness = std::nextafter(60.0, 0.0); }),
       PhotoRefusal::image_too_blurred},
      {"strip exactly the floor and the middle", with([](Measures& m) {
         // A cut-off needs both conditions, and both include equality: the strip density reaches
         // the floor of 0.06 and is no lower than the middle's.
         m.edge_strip_density = 0.06;
         m.edge_middle_density = 0.06;
       }),
       PhotoRefusal::page_edge_cut_off},
      {"strip over the floor, under the middle", with([](Measures& m) {
         // The strip is well over the floor, but 0.2 is below the middle's 0.21, so dense edges
         // alone do not refuse a page that is denser still in the middle.
         m.edge_strip_density = 0.2;
         m.edge_middle_density = 0.21;
       }),
       std::nullopt},
      {"0.059 never cuts off, whatever the middle", with([](Measures& m) { m.edge_strip_density = 0.059; }),
       std::nullopt},
      {"a middle of 0 and a strip of 0.06", with([](Measures& m) { m.edge_strip_density = 0.06; }),
       PhotoRefusal::page_edge_cut_off},
      {"5 of 144 cells blown", with([](Measures& m) { m.blown_cell_share = 5.0 / 144.0; }), PhotoRefusal::glare},
      {"cut off before glare", with([](Measures& m) {
         // Both the edge and the glare limits are broken, and the edge is the one reported.
         m.edge_strip_density = 0.5;
         m.blown_cell_share = 1.0;
       }),
       PhotoRefusal::page_edge_cut_off},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(refusal_of(c.measures, CaptureLimits{}), c.expected);
  }
}

// check takes its thresholds from the limits: a photo whose sharpness is exactly the
// threshold passes, one just above refuses it.
TEST(PhotoChecks, SharpnessEqualToTheThresholdPasses) {
  const Photo page = grey_photo(fx::drawn_page(900, 1200, 90, 90));
  const Measures measured = measure(page, CaptureLimits{});
  CaptureLimits limits;
  limits.min_sharpness = measured.sharpness;
  EXPECT_FALSE(check(page, limits).refusal.has_value());
  // nextafter gives the very next double above the measured sharpness, the smallest rise that can
  // turn a pass into a refusal.
  limits.min_sharpness = std::nextafter(measured.sharpness, 1e9);
  EXPECT_EQ(check(page, limits).refusal, PhotoRefusal::image_too_blurred);
  limits = CaptureLimits{};
  // A ratio of 0 takes the middle density out of the comparison, leaving only the floor. The floor
  // equals the measured strip density, so the refusal shows that equality counts as cut off.
  limits.edge_floor = measured.edge_strip_density;
  limits.edge_ratio = 0.0;
  EXPECT_EQ(check(page, limits).refusal, PhotoRefusal::page_edge_cut_off);
}

TEST_F(PhotoFiles, PixelsOnlyWritesThePixelsAlone) {
  const Photo colour{cv::Mat(3000, 4000, CV_8UC3, cv::Scalar(10, 100, 200)), PixelFormat::rgb};
  // The long side is held to 3000: 4000 shrinks by 0.75, and 3000 becomes 2250. The grey photo
  // further down already has a long side of 3000 and keeps its size.
  EXPECT_EQ(pixels_only(colour, dir_ / "colour.png", CaptureLimits{}), (std::pair{3000, 2250}));
  const std::string written = fx::read_bytes(dir_ / "colour.png");
  EXPECT_EQ(fx::png_header(written).colour_type, PNG_COLOR_TYPE_RGB);
  EXPECT_EQ(fx::png_header(written).bit_depth, 8);
  EXPECT_EQ(fx::png_header(written).interlace, 0);
  const Photo back = open_upright(dir_ / "colour.png", CaptureLimits{});
  // The photo is a single colour, so shrinking cannot alter it, and PNG is lossless. Three
  // different channel values would reveal red and blue being swapped between writing and reading.
  EXPECT_EQ(back.pixels.at<cv::Vec3b>(1000, 1000), (cv::Vec3b{10, 100, 200}));

  const Photo within{cv::Mat(3000, 2000, CV_8UC1, cv::Scalar(50)), PixelFormat::grey};
  EXPECT_EQ(pixels_only(within, dir_ / "within.png", CaptureLimits{}), (std::pair{2000, 3000}));

  struct Case {
    const char* why;
    std::string bytes;
    int colour_type;
  };
  // Output is plain grey or plain RGB: palettes are expanded, alpha is dropped, and grey stays
  // grey whatever its depth was.
  const Case cases[] = {
      {"palette with transparency", fx::palette_png(6, 2), PNG_COLOR_TYPE_RGB},
      {"grey with alpha", fx::png_of(cv::Mat(3, 4, CV_8UC2, cv::Scalar(70, 3)), PNG_COLOR_TYPE_GRAY_ALPHA),
       PNG_COLOR_TYPE_GRAY},
      {"rgb with alpha", fx::png_of(cv::Mat(3, 4, CV_8UC4, cv::Scalar(1, 2, 3, 4)), PNG_COLOR_TYPE_RGB_ALPHA),
       PNG_COLOR_TYPE_RGB},
      {"16-bit grey", fx::encode(".png", cv::Mat(3, 4, CV_16UC1, cv::Scalar(65535))), PNG_COLOR_TYPE_GRAY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Photo photo = open_upright(file("in.png", c.bytes), CaptureLimits{});
    pixels_only(photo, dir_ / "out.png", CaptureLimits{});
    const std::string out = fx::read_bytes(dir_ / "out.png");
    EXPECT_EQ(fx::png_header(out).colour_type, c.colour_type);
    // Comparing the full list of chunks, not just searching for unwanted ones, rules out leftovers
    // such as a transparency or palette chunk, and also requires a single IDAT.
    EXPECT_EQ(fx::chunk_types(out), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  }
}

// A phone JPEG with orientation, a location block, a colour profile and a comment: the
// rewrite holds none of them and stands upright without them.
TEST_F(PhotoFiles, PixelsOnlyDropsMetadataAndStandsUpright) {
  cv::Mat sideways(20, 40, CV_8UC3, cv::Scalar(240, 240, 240));
  // Stored 40 wide and 20 high, dark on the left, so that the direction of the turn can be seen in
  // the result.
  sideways(cv::Rect(0, 0, 20, 20)).setTo(cv::Scalar(10, 10, 10));  // left half dark
  std::string jpeg = fx::with_orientation(fx::encode(".jpg", sideways), 6);
  // The explicit length of 14 is needed because the text contains a zero byte; without it the
  // string would end after the 11 letters of ICC_PROFILE. Marker E2 is the JPEG segment that
  // carries colour profiles, and FE is the comment segment.
  jpeg = fx::with_segment(jpeg, 0xE2, std::string("ICC_PROFILE\0\x01\x01", 14) + std::string(128, 'p'));
  jpeg = fx::with_segment(jpeg, 0xFE, "taken at 43.65N 79.38W by a phone");
  const Photo photo = open_upright(file("phone.jpg", jpeg), CaptureLimits{});
  EXPECT_EQ(pixels_only(photo, dir_ / "clean.png", CaptureLimits{}), (std::pair{20, 40}));
  const std::string out = fx::read_bytes(dir_ / "clean.png");
  EXPECT_EQ(fx::chunk_types(out), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  EXPECT_EQ(out.find("43.65N"), std::string::npos);
  // Turned a quarter clockwise, the dark left half is now the top.
  const cv::Mat upright = cv::imdecode(std::vector<std::uint8_t>(out.begin(), out.end()), cv::IMREAD_UNCHANGED);
  // Decoded directly with OpenCV, not through open_upright, so the pixels are seen as stored. The
  // limits 60 and 200 leave room for JPEG loss around the original 10 and 240.
  EXPECT_LT(upright.at<cv::Vec3b>(5, 10)[0], 60);
  EXPECT_GT(upright.at<cv::Vec3b>(35, 10)[0], 200);
}

// The missing parent folder is not created. The error is IoError, which keeps a failed write
// distinct from a refused photo.
TEST_F(PhotoFiles, PixelsOnlyReportsAnUnwritableTarget) {
  const Photo photo{cv::Mat(3, 3, CV_8UC1, cv::Scalar(1)), PixelFormat::grey};
  EXPECT_THROW(pixels_only(photo, dir_ / "no-such-folder" / "x.png", CaptureLimits{}), IoError);
}

}  // namespace
}  // namespace cw
