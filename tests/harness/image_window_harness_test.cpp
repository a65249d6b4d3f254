// kestrin-harness with the image window's commands: the pixel information and the readouts
// of a pixel, ClearMask, the part view saved as a picture with its overlays, and printing
// the image and the peak list into a PDF file.
#include <gtest/gtest.h>

#include "base/paths.h"
#include "base/text_file.h"
#include "support/pdf_pages.h"
#include "support/picture_peer.h"
#include "support/raxis_fixture.h"
#include "support/ring_image.h"
#include "support/temp_dir.h"

namespace kestrin::test {
namespace {

// Writes a 200 x 200 R-AXIS file with two rings, at 4 and 7 degrees, on the spec's default
// geometry, with camera length 100 and wavelength 1, and returns the path that f.write gives back.
std::string ring_image(const TempDir& dir) {
  RingImageSpec spec;
  spec.rings = {{4.0, 0.15, 3000}, {7.0, 0.2, 2000}};
  RaxisFixture f;
  f.width = f.height = 200;
  f.camera_length = 100;
  f.wavelength = 1.0f;
  f.codes = make_ring_image(spec);
  return f.write(dir.file("ring.img"));
}

// Runs the commands; `env` ("NAME=value ...") goes before the harness's command line.
std::vector<std::string> run_harness(const TempDir& dir, const std::string& commands, std::string* err,
                                     const std::string& env = "") {
  // EXPECT rather than ASSERT, so a failed write is recorded and the harness still runs.
  EXPECT_TRUE(write_file_bytes(dir.file("commands.txt"), commands));
  std::string out;
  // The env text goes in front of the binary's path, so the shell sets those variables for this
  // one process only; an empty env leaves just a leading space.
  const std::string harness = env + " " + std::string(KESTRIN_BINARY_DIR) + "/tests/harness/kestrin-harness";
  // Stderr goes to err.txt apart from the output; the harness must exit 0 even when single lines
  // fail, since the tests look for those errors in err.
  EXPECT_EQ(run_command(harness + " '" + dir.file("commands.txt") + "' 2>'" + dir.file("err.txt") + "'", &out), 0);
  EXPECT_TRUE(read_file_bytes(dir.file("err.txt"), *err));
  // Output comes back as lines, for has_line's whole-line matches.
  return split_lines(out);
}

// True only for a line equal to `line`; a line that merely contains it does not count.
bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(ImageWindowHarness, PixelInformationReadoutsAndClearMask) {
  TempDir dir;
  const std::string image = ring_image(dir);
  // A mask of every pixel: 200 x 200, 25 bytes a row, every bit set.
  std::string full_mask = {char(200), 0, 0, 0, char(200), 0, 0, 0};
  full_mask.append(200 * 25, char(0xFF));
  ASSERT_TRUE(write_file_bytes(dir.file("full.bgz"), full_mask));
  std::string err;
  const auto out = run_harness(dir,
                               "Kestrin.SetWindowShow(0);\n"
                               "LoadImageFile '" + image + "'\n"
                               "LoadMaskFile '" + dir.file("full.bgz") + "'\n"
                               "SaveMaskFile '" + dir.file("before.bgz") + "'\n"
                               "SetCenterX 100\nSetCenterY 100\nSetLo 100\nSetPixelSizeX 0.1\nSetPixelSizeY 0.1\n"
                               "SetPhi 0\nSetBeta 0\n"
                               "PixelInformation 103 104\n"
                               "ImageReadout 103 104\n"
                               "ImageReadout 100 130\n"
                               "ImageReadout 200 0\n"
                               "Kestrin.ClearMask();\n"
                               "SaveMaskFile '" + dir.file("after.bgz") + "'\n"
                               "SetLo 0\nPixelInformation 103 104\n",
                               &err);
  // ClearMask empties the mask the file set.
  std::string before, after;
  ASSERT_TRUE(read_file_bytes(dir.file("before.bgz"), before));
  ASSERT_TRUE(read_file_bytes(dir.file("after.bgz"), after));
  EXPECT_EQ(before, full_mask);
  ASSERT_EQ(after.size(), full_mask.size());
  // The cleared mask keeps the header and the size, and every byte after the 8 header bytes is
  // zero.
  EXPECT_EQ(after.find_first_not_of('\0', 8), std::string::npos);
  EXPECT_TRUE(has_line(out, " <<<<<   Pixel information   >>>>>"));
  // Pixel (103, 104) is 3 and 4 pixels from the centre (100, 100), so 5 pixels; 5 x 0.1 mm at Lo
  // 100 gives atan(0.5 / 100) = 0.2865 degrees.
  EXPECT_TRUE(has_line(out, " x =     5.000(pixel), 2theta =  0.2865(degree)"));
  // The readout row starts with x|y and holds the distance 5.000 and the azimuth atan2(4, 3) =
  // 53.13 degrees.
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](const std::string& l) { return l.rfind("103|104|", 0) == 0 && l.find("|5.000|53.13") != std::string::npos; }));
  // (100, 130) lies straight along y from the centre: 30 pixels at 90.00 degrees.
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](const std::string& l) { return l.rfind("100|130|", 0) == 0 && l.find("|30.000|90.00") != std::string::npos; }));
  // Outside the image, and the division by a camera length of 0, are errors of their lines.
  EXPECT_NE(err.find("ImageReadout: pixel outside the image"), std::string::npos) << err;
  // The last SetLo 0 makes PixelInformation divide by zero; the harness reports that on its line
  // and goes on.
  EXPECT_NE(err.find("PixelInformation: Floating point division by zero"), std::string::npos) << err;
  // No readout, including the failing ones, may print a nan.
  for (const std::string& l : out) EXPECT_EQ(l.find("nan"), std::string::npos) << l;
}

TEST(ImageWindowHarness, SavedViewShowsTheImageTheOutlineAndTheCentre) {
  // The test needs the PIL peer, which the KESTRIN_REQUIRE_PEER macro checks for.
  KESTRIN_REQUIRE_PEER("PIL");
  TempDir dir;
  const std::string image = ring_image(dir);
  std::string err;
  const std::string whole = dir.file("whole.png"), zoomed = dir.file("zoomed.png");
  run_harness(dir,
              "Kestrin.SetWindowShow(0);\n"
              "LoadImageFile '" + image + "'\n"
              "SetCenterX 100\nSetCenterY 100\nSetIntegrationMode 0\nSetBand 20\n"
              "SaveImageView '" + whole + "' 0\n"
              "SaveImageView '" + zoomed + "' 4 50 50\n"
              "SaveImageView '" + dir.file("none.png") + "' 4 50 190\n",
              &err);
  EXPECT_NE(err.find("line 9: SaveImageView: no view to draw"), std::string::npos) << err;
  for (const std::string& picture : {whole, zoomed}) {
    // Both the whole view (zoom 0) and the 4x part come out as 600 x 600 pictures.
    const PictureFacts f = describe_picture(picture, {"008080", "FF00FF"});
    ASSERT_TRUE(f.read) << f.output;
    EXPECT_EQ(f.width, 600);
    EXPECT_EQ(f.height, 600);
    EXPECT_GT(f.colours, 20) << picture;        // grey levels of the rings
    EXPECT_TRUE(f.present.at("008080")) << picture;  // the outline ($808000)
    EXPECT_TRUE(f.present.at("FF00FF")) << picture;  // the centre mark
  }
}

TEST(PrintHarness, PrintImageGoesToThePdfFileOnlyAfterPrintFile) {
  KESTRIN_REQUIRE_POPPLER();
  TempDir dir;
  const std::string image = ring_image(dir), pdf = dir.file("image.pdf");
  std::string err;
  const auto out = run_harness(dir,
                               "LoadImageFile '" + image + "'\n"
                               "Kestrin.PrintImage();\n"  // no printer yet: the dialog counts as cancelled
                               "PrintFile '" + pdf + "'\n"
                               "PrintPeakList\n"
                               "Kestrin.PrintImage();\n"
                               "Kestrin.PrintNax();\n",  // no pattern: nothing printed
                               &err);
  // Not one command line reported an error.
  EXPECT_EQ(err.find("line "), std::string::npos) << err;
  EXPECT_TRUE(has_line(out, "print_peak_proc() : No peak."));
  // One page only: the PrintImage before PrintFile has no printer, PrintPeakList has no peaks and
  // says so, and PrintNax has no pattern, so the page is the second PrintImage.
  EXPECT_EQ(pdf_pages(pdf), 1);
  // 595 points is the width of an A4 page in portrait.
  EXPECT_NE(pdf_page_size(pdf).find("595"), std::string::npos) << pdf_page_size(pdf);  // A4 portrait
}

TEST(PrintHarness, PeakLinesAndGraphKeepThePointUnderAGermanLocale) {
  KESTRIN_REQUIRE_POPPLER();
  TempDir dir;
  const std::string image = ring_image(dir), pdf = dir.file("peaks.pdf"), graph = dir.file("graph.pdf");
  std::string err;
  // Under de_DE the locale's decimal mark is the comma, so any number formatted through the locale
  // would show one.
  const auto out = run_harness(dir,
                               "LoadImageFile '" + image + "'\n"
                               "SetCenterX 100\nSetCenterY 100\nSetLo 100\nSetPixelSizeX 0.1\nSetPixelSizeY 0.1\n"
                               "Kestrin.SetIntegrationMode(0);\nKestrin.SetRectAngleMode(0);\nKestrin.SetRectDirection(6);\n"
                               "Kestrin.AngleIntensity();\nPeakSearch\nGetMaxPeakNumber\n"
                               "PrintFile '" + pdf + "'\nPrintPeakList\n"
                               "PrintFile '" + graph + "'\nKestrin.PrintNax();\n",
                               &err, "LC_ALL=de_DE.UTF-8");
  EXPECT_EQ(err.find("line "), std::string::npos) << err;
  ASSERT_EQ(pdf_pages(pdf), 1) << testing::PrintToString(out);
  const std::string text = pdf_text(pdf);
  EXPECT_NE(text.find("2theta(deg)"), std::string::npos) << text;
  // The rings at 4 and 7 degrees, written with the point; the banner's is the only comma.
  EXPECT_NE(text.find("4.00019"), std::string::npos) << text;
  EXPECT_NE(text.find("8.189786"), std::string::npos) << text;
  // Exactly one comma in the peak list text, the banner's; every number uses the point.
  EXPECT_EQ(std::count(text.begin(), text.end(), ','), 1) << text;
  // The graph on a landscape page, its axis title and numbers.
  EXPECT_EQ(pdf_pages(graph), 1);
  // 842 x 595 points is A4 in landscape.
  EXPECT_NE(pdf_page_size(graph).find("842 x 595"), std::string::npos) << pdf_page_size(graph);
  const std::string axes = pdf_text(graph);
  EXPECT_NE(axes.find("2theta (degrees)"), std::string::npos) << axes;
  // The graph page has no comma at all, neither in the axis title nor in its numbers.
  EXPECT_EQ(axes.find(','), std::string::npos) << axes;
}

}  // namespace
}  // namespace kestrin::test
