#pragma once
// What each recogniser reads with: its model files and every setting that changes a
// box or a word. The recognisers read these, and the page cache names its entries by
// a digest of them, so an entry is never served to an engine configured otherwise.
#include <string_view>

namespace cw {

// Raised whenever a change to a recogniser's own code changes the boxes or words it
// reads from the same page: entries read by the earlier code are then read again.
inline constexpr int kRapidOcrRevision = 3;
inline constexpr int kWordEngineRevision = 1;
inline constexpr int kOrientationRevision = 2;

// The first engine's models, in its models folder.
inline constexpr std::string_view kDetectionModel = "ch_PP-OCRv4_det_infer.onnx";
inline constexpr std::string_view kDirectionModel = "ch_ppocr_mobile_v2.0_cls_infer.onnx";
inline constexpr std::string_view kRecognitionModel = "rec_en_PP-OCRv3_infer.onnx";
inline constexpr std::string_view kCharacterFile = "dict_en.txt";

// The first engine's pipeline configuration.
inline constexpr double kTextScore = 0.5;
inline constexpr int kMaxSideLen = 2000;
inline constexpr int kMinSideLen = 30;
inline constexpr int kMinHeight = 30;
inline constexpr double kWidthHeightRatio = 8.0;

// How much the space class's probability is multiplied by before it is weighed
// against the blank's in a step the blank wins: the model prints some gaps between
// words as blank, so plain greedy decoding runs those words together. Chosen on the
// scan accuracy bench (bench/scan_accuracy_bench, TD card and account statements at
// printed spacing, 200 and 300 dpi, light and office scans): weight 1 keeps 94% of
// the blanks with 590 of 620 figures read right, 3 keeps 98% (609), 10 keeps 99.7%
// (at least 98.6% on every scan) with 616 and no printed word split, 30 keeps all
// blanks with 616 but splits 3 words, 100 splits 10 and loses figures to blanks.
inline constexpr float kSpaceWeight = 10.0F;

// The English models the word engine can read with.
enum class WordModel { kPinnedBestInt, kSystemFast };

// The model and page segmentation the word engine reads with unless told otherwise,
// chosen on the scan accuracy bench (bench/scan_accuracy_bench, TD card and account
// statements at printed spacing, 200 and 300 dpi, two degradations, figures right of
// 580): the system's (Debian's "fast") model read 553 as single columns of text, 550
// as sparse text and 548 as one block, and as single columns at least as many as one
// block on every scan; the pinned integer "best" model read 543, 541 and 535, the
// larger float "best" model 541, 539 and 535. The pinned model stays installed and is
// read when its folder is asked for.
inline constexpr WordModel kDefaultWordModel = WordModel::kSystemFast;
inline constexpr int kWordPageSegmentation = 4;

// The word engine reads a page brought up by this factor (cubic), its boxes mapped
// back to the page's pixels: a 200 dpi page then gives the model glyphs near the
// height it was trained on. On the same bench, single columns: 1.0 read 553 figures
// right, 1.25 553, 1.5 555 and 2.0 552; 1.5 read at least as many as 1.0 on every
// scan and the TD Visa row amount 1.0 lost on two of them, at about 1.6 times the
// time a page.
inline constexpr double kWordScale = 1.5;

// The page segmentation a close read (one word cut out with a little paper around
// it) is read with: the region is one block of text, not columns to be found. On the
// kit's TD Business and Scotia business scans (office 200 and 300 dpi, tired lamp 200
// dpi), each digit-bearing box of the first engine read closer at 400 dpi (232 boxes):
// columns (4) read the numbers of 200 as printed, one block (6) 222, one line (7) 189,
// one word (8) and a raw line (13) 100; columns read a lone count ("7") as nothing or
// as another word. The pinned integer model (below) read 216 as one block brought up
// by the page read's scale and 226 read as drawn.
inline constexpr int kCloseReadPageSegmentation = 6;

// The factor a close region is brought up by before the word engine reads it. The
// region is drawn at 300 or 400 dpi, already as fine as the page read's 200 dpi
// brought up by kWordScale or finer; bringing it up again shows the model glyphs of
// 450 to 600 dpi, above the sizes it reads best (the counts above). On the scan
// table's ATB consolidated (four noise seeds), TD Business, Scotia business and TD
// Visa office scans at 200 dpi, each digit-bearing box of the first engine read
// closer gave the first engine's numbers 581 times of 584 at 400 dpi as drawn, 574
// brought up by 1.5 (at 300 dpi: 574 and 573).
inline constexpr double kCloseReadScale = 1.0;

// The model a close read is read with. The page read's model repeats its own misreads
// of a glyph at every resolution and scale it is shown: on the kit's TD Business scan
// under a tired lamp the system's model reads the day of "OCT09" as "OCTOS9" on the
// page and "OCTOS" closer at 300 and 400 dpi, at scales 0.75 to 1.5 and one block or
// one line alike, so the close read only repeated the page read. The pinned integer
// model, trained apart from it, reads "OCTO9" (a day the repairs read "09") at both
// resolutions at the page read's scale; it reads where the system's model stands in
// only when the pinned model is not installed.
inline constexpr WordModel kCloseReadWordModel = WordModel::kPinnedBestInt;

// The least orientation-classifier confidence at which a page is turned.
inline constexpr double UPSIDE_DOWN_CONFIDENCE = 0.9;

// The trained Tesseract models, by language, in a tessdata folder.
inline constexpr std::string_view kWordLanguage = "eng";
inline constexpr std::string_view kOrientationLanguage = "osd";
inline constexpr std::string_view kTrainedDataSuffix = ".traineddata";

}  // namespace cw
