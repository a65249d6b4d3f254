// The image loader: name checks, the whole log of a load and of each refusal, the header
// geometry under the locks, the parameter file beside the image, and decoding into another
// store without touching the current image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "base/convert.h"
#include "base/text_file.h"
#include "commands/file_commands.h"
#include "commands/parameter_io.h"
#include "image/files/param_file.h"
#include "image/formats/image_file.h"
#include "image/image_loader.h"
#include "image/loading_fixture.h"
#include "model/parameters.h"
#include "ports/names/main_form_names.h"
#include "support/bruker_fixture.h"
#include "support/fuji_fixture.h"
#include "support/hipic_fixture.h"
#include "support/raxis_fixture.h"
#include "support/tiff_fixture.h"

namespace kestrin::test {
namespace {

using Lines = std::vector<std::string>;

// Checks load_img_proc end to end: which names it refuses, the exact log of good and failed loads
// for each format, how header geometry is taken only where the matching lock is off and the value
// is usable, how the .kes file beside the image is found and outranks the header, and how a centre
// off the image is reported. Most tests write a fixture file into dir_, clear the log history,
// load, then compare log(), img(), params() and the edits. apply_header_geometry is also driven
// directly with a Report, and decode_image_file with install_image fills a second ImageStore,
// which must leave the current image, parameters, edits and log as they were.
class LoaderTest : public LoadingTest {
protected:
  // The start centre (906, 1989) lies off the 4 x 3 frames: each load says so last.
  static constexpr const char* kStartCentreOutside =
      " load_img_proc() : Center (906, 1989) lies outside the image of 4 x 3 pixels; it is kept.";
  // Checks a header lock as the script's setter (SetLoCheck and its kin) does.
  static void lock(const char* check) { set_integer_parameter(*parameter_named(check), 1); }
  Lines names(const std::string& path) {
    const std::string folder = dir_.path();
    // The base is the text after the folder prefix up to the last dot: folder + "SAMPLE.IMG" gives
    // "SAMPLE", and the Inf name is built from it with ".inf".
    const std::string base = path.substr(folder.size(), path.rfind('.') - folder.size());
    return {" Directory = " + folder, " Inf  name = " + folder + base + ".inf", " Img  name = " + path,
            " Base name = " + base};
  }
  Lines with(Lines a, const Lines& b) {
    // Takes a by value so the caller's list is left alone; with(with(a, b), with(c, d)) chains
    // four parts in order.
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
};

TEST_F(LoaderTest, AGoodRaxisLoadLogsItsWholeSequenceAndKeepsTheNameAsGiven) {
  const std::string path = raxis_frame().write(dir_.file("SAMPLE.IMG"));
  // The call returns -1 here as it does for the refusals below, so success is judged from
  // NoImageFlag and the log, not from the return value.
  EXPECT_EQ(load_img_proc(path), -1);
  EXPECT_EQ(log(), with(names(path), {" Swapping byte order...",
                                      "Min to Max / Saturated intensity(log) = 0 to 8789 / 10000",
                                      "Min to Max / Saturated intensity(linear) = 0 to 57856 / 262136",
                                      " No parameter file " + dir_.file("SAMPLE.kes") + "   Default values are used.",
                                      kStartCentreOutside}));
  EXPECT_EQ(img().NoImageFlag, 0);
  EXPECT_EQ(img().image_type, 3);
  EXPECT_EQ(img().ImageFilePath, path);
  // The upper-case name and extension are kept exactly as given in both the path and the file
  // name.
  EXPECT_EQ(img().ImageFileName, path);
  EXPECT_EQ(img().ImageBaseName, "SAMPLE");
  EXPECT_EQ(img().ImageFolder, dir_.path());
  EXPECT_EQ(img().PatternFolder, dir_.path());
  EXPECT_EQ(img().InfFileName, dir_.file("SAMPLE.inf"));
  // The edits show the geometry as the header left it; reading them back rewrites the step.
  EXPECT_EQ(edits().text(frmMain::edtLambda), "  1.541800");
  EXPECT_EQ(edits().text(frmMain::edtCameraLength), "250.000000");
  EXPECT_EQ(edits().text(frmMain::edtCenterX0), " 906.00000");
  EXPECT_EQ(edits().text(frmMain::edtBandWidth), "   100");
  EXPECT_EQ(edits().text(frmMain::edtBeta), " 324.000");
  EXPECT_EQ(edits().text(frmMain::edt2ThetaStep), "0.020000");
}

TEST_F(LoaderTest, SaturatedPointsAndTheSignatureTypeAreReported) {
  RaxisFixture f = raxis_frame();
  f.signature = "R-AXIS ";
  f.codes[3] = 65535;
  const std::string path = f.write(dir_.file("b.osc"));
  load_img_proc(path);
  // Changing only the signature turns the type from 3 into 6, so the type follows the signature
  // and not the .osc extension alone.
  EXPECT_EQ(img().image_type, 6);
  // log_from(5) skips the four name lines and the byte-swap line; a code of 65535 drives the
  // linear maximum up to the saturation of 262136, so the saturation line appears.
  EXPECT_EQ(log_from(5), (Lines{"Min to Max / Saturated intensity(log) = 0 to 10000 / 10000",
                                "Min to Max / Saturated intensity(linear) = 0 to 262136 / 262136",
                                " Saturated points were found.",
                                " No parameter file " + dir_.file("b.kes") + "   Default values are used.",
                                kStartCentreOutside}));
}

TEST_F(LoaderTest, RefusalsLogTheirLineAndChangeNothingElse) {
  struct Case {
    std::string name;
    std::string line;
  };
  const Case cases[] = {
      {"", " load_img_proc() : No file selected. "},
      {"/data/a.ipf", " load_img_proc() : /data/a.ipf is not a image file.. "},
      {"/data/a.IMGX", " load_img_proc() : /data/a.IMGX is not a image file.. "},
      {"/data/noext", " load_img_proc() : /data/noext is not a image file.. "},
      {"sample.img", "load_img_proc() : sample.img does not have explicit path."},
  };
  for (const Case& c : cases) {
    the_log().clear_history();
    // Clearing the flag before each case shows that a refusal leaves it untouched rather than
    // marking the store as empty.
    img().NoImageFlag = 0;
    // Each name fails before any file is opened: an empty name, an extension not in the image list
    // (.ipf, .IMGX, none), or a name with no folder part.
    EXPECT_EQ(load_img_proc(c.name), -1);
    EXPECT_EQ(log(), Lines{c.line}) << c.name;
    EXPECT_EQ(img().NoImageFlag, 0) << c.name;
  }
  EXPECT_EQ(img().ImageFilePath, "sample.img");  // the folder test comes after the names
}

// Each case is a file whose type is fixed but whose reader fails; the expected log is any lines
// written before the names, then the names, the reader's lines and the closing line naming the
// kind. The type is still set while the flag goes to 1.
TEST_F(LoaderTest, EachRefusedFormatEndsWithItsReasonAndItsKindLine) {
  auto text = [](const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); };
  TiffFixture wide;
  wide.bits = 32;
  wide.sample_format = 1;
  // A 32-bit TIFF with sample format 1 (unsigned) is built so that the TIFF reader refuses it by
  // its sample kind.
  wide.samples.assign(128, 0);
  struct Case {
    std::string file;
    std::string bytes;
    int type;
    Lines type_lines;
    Lines reader_lines;
    const char* kind;
  };
  // The Rigaku case keeps 2048 + 8 bytes, leaving 8 pixel bytes where a 4 x 3 frame at 2 bytes
  // each needs 24; the Fuji .img and .STL cases fail because no .inf file exists beside them.
  const Case cases[] = {
      {"x.ccd", "FORM", 7, {}, {" read_bruker_file()", " read_bruker_file() : File is too short."}, "Bruker"},
      {"x.tif", text(wide.build()), 8, {" read_tiff_file()"},
       {" read_tiff_file()", " read_tiff_file() : 32-bit unsigned integer samples are not supported.", " tiff file error"},
       "TIFF"},
      {"x.gel", std::string("GEL\0\0\0\0\0", 8), 13, {}, {" read_gel_file()", " gel file error."}, "GEL"},
      {"h.img", std::string("IM\0\0\0\0\0\0\0\0", 10), 11, {}, {"read_hipic_file() : File is too short."}, "HIPIC"},
      {"r.img", raxis_frame().bytes(2048 + 8), 3, {},
       {"read_rigaku_file() : The file holds 8 pixel bytes; the header needs 24."}, "Rigaku"},
      {"f.img", std::string(64, '\0'), 12, {}, {" read_information_file() : " + dir_.file("f.inf") + " open error."}, "Fuji"},
      {"g.STL", std::string(64, '\0'), 12, {}, {" read_information_file() : " + dir_.file("g.inf") + " open error."}, "Fuji"},
  };
  for (const Case& c : cases) {
    the_log().clear_history();
    img().NoImageFlag = 0;
    const std::string path = dir_.file(c.file);
    ASSERT_TRUE(write_file_bytes(path, c.bytes));
    load_img_proc(path);
    EXPECT_EQ(img().image_type, c.type) << c.file;
    EXPECT_EQ(img().NoImageFlag, 1) << c.file;
    EXPECT_EQ(log(), with(with(c.type_lines, names(path)),
                          with(c.reader_lines, {std::string(" load_img_proc() : ") + c.kind + " image file " + path +
                                                " load error."})))
        << c.file;
  }
}

TEST_F(LoaderTest, FujiPixelsAreReadOnlyAfterTheHeader) {
  const std::string path = dir_.file("f.img");
  // 31 zero bytes is one short of the 32 that an 8 x 4 frame needs, so it fails both with no .inf
  // and with one.
  ASSERT_TRUE(write_file_bytes(path, std::string(31, '\0')));  // one byte short of 8 x 4
  load_img_proc(path);
  // log_from(4) skips the four name lines; without an .inf the load stops at opening it.
  EXPECT_EQ(log_from(4), (Lines{" read_information_file() : " + dir_.file("f.inf") + " open error.",
                                " load_img_proc() : Fuji image file " + path + " load error."}));
  // A default BasHeader makes the same bytes read as BAS2000, and the failure moves on to the
  // pixel read.
  std::ofstream(dir_.file("f.inf"), std::ios::binary) << BasHeader().text();
  the_log().clear_history();
  load_img_proc(path);
  EXPECT_EQ(log_from(4), (Lines{"*****  Fuji BAS2000 format  *****", " read_fuji_file() : Find gimg_file_name",
                                " read_fuji_file() : File is too short.",
                                " load_img_proc() : Fuji image file " + path + " load error."}));
  EXPECT_EQ(img().NoImageFlag, 1);
}

// A missing or unreadable file is reported as such, naming the file, whatever its
// extension; the image it would have replaced stays in the store.
TEST_F(LoaderTest, AFileThatCannotBeOpenedSaysWhyAndKeepsTheStoresImage) {
  // A good load first puts an image in the store, so each failed open below can be checked against
  // those codes.
  load_img_proc(raxis_frame().write(dir_.file("a.img")));
  ASSERT_EQ(img().NoImageFlag, 0);
  const auto codes = img().image_codes;
  // A directory named like a TIFF gives the EISDIR message instead of ENOENT.
  std::filesystem::create_directory(dir_.file("folder.tif"));
  // The expected reason is the system's own text for the error number, so the test does not depend
  // on its wording.
  const std::string missing = std::generic_category().message(ENOENT);
  const std::pair<const char*, std::string> cases[] = {{"gone.img", missing}, {"gone.stl", missing}, {"gone.osc", missing},
                                                       {"gone.ccd", missing}, {"gone.tif", missing}, {"gone.gel", missing},
                                                       {"folder.tif", std::generic_category().message(EISDIR)}};
  for (const auto& [name, reason] : cases) {
    the_log().clear_history();
    const std::string path = dir_.file(name);
    EXPECT_NO_THROW(load_img_proc(path));
    EXPECT_EQ(img().NoImageFlag, 1) << name;
    // The path and the undetermined type are recorded even though the file never opened, while
    // image_codes keep the earlier image.
    EXPECT_EQ(img().ImageFilePath, path) << name;
    EXPECT_EQ(img().image_type, kTypeUndetermined) << name;
    EXPECT_EQ(log(), with(names(path), {" load_img_proc() : Cannot open " + path + ": " + reason + "."})) << name;
    EXPECT_EQ(img().image_codes, codes) << name;
  }
}

TEST_F(LoaderTest, ARaxisRefusalEndsWithTheReaderLineAndTheRigakuLine) {
  RaxisFixture f = raxis_frame();
  // A width of 10001 is refused as too many pixels, while the wavelength set next shows what the
  // header read left behind.
  f.width = 10001;
  f.wavelength = 0.8f;
  const std::string path = f.write(dir_.file("big.img"));
  load_img_proc(path);
  EXPECT_EQ(img().NoImageFlag, 1);
  EXPECT_EQ(log(), with(names(path), {"read_rigaku_file() : Number of pixels is too large.",
                                      " load_img_proc() : Rigaku image file " + path + " load error."}));
  EXPECT_EQ(params().wavelength, double(0.8f));  // the header was read before the size was refused
}

TEST_F(LoaderTest, HeaderGeometryReplacesOnlyUnlockedValuesAndShowsInTheEdits) {
  RaxisFixture f = raxis_frame();
  f.wavelength = 0.71073f;
  f.camera_length = 127.5f;
  f.pixel_x = 0.05f;
  f.pixel_y = 0.1f;
  // Only the camera length is locked, and its value is set to 300 so it can be told apart from the
  // header's 127.5.
  lock("LoCheck");
  set_real_parameter(*parameter_named("Lo"), 300.0);
  load_img_proc(f.write(dir_.file("a.img")));
  // The load ends by reading the edits back, so the values are the ones the edits show.
  EXPECT_EQ(params().Lo, 300.0);
  EXPECT_EQ(params().wavelength, 0.71073);
  EXPECT_EQ(params().pixel_x, 0.05);
  EXPECT_EQ(params().pixel_y, 0.1);
  EXPECT_EQ(edits().text(frmMain::edtCameraLength), "300.000000");
  EXPECT_EQ(edits().text(frmMain::edtLambda), "  0.710730");
  EXPECT_EQ(edits().text(frmMain::edtPixelX), "  0.050000");
  EXPECT_EQ(edits().text(frmMain::edtPixelY), "  0.100000");

  // Every lock at once keeps every value.
  for (const char* check : {"WaveLengthCheck", "PixelSizeXCheck", "PixelSizeYCheck"}) lock(check);
  f.wavelength = 2.0f;
  f.pixel_x = f.pixel_y = 0.2f;
  load_img_proc(f.write(dir_.file("a.img")));
  EXPECT_EQ(params().wavelength, 0.71073);
  EXPECT_EQ(params().pixel_x, 0.05);
  EXPECT_EQ(params().pixel_y, 0.1);
}

// With the locks off, a header value that is not a positive finite number leaves the user's
// value in place with one line each; the load itself goes on.
TEST_F(LoaderTest, UnusableHeaderValuesAreRefusedWithALineEach) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Each geometry field gets one kind of unusable value: NaN, negative infinity, zero and a
  // negative number.
  RaxisFixture f = raxis_frame();
  f.wavelength = nan;
  f.camera_length = -inf;
  f.pixel_x = 0.0f;
  f.pixel_y = -0.1f;
  params().wavelength = 1.2;
  params().Lo = 200.0;
  params().pixel_x = params().pixel_y = 0.15;
  const std::string path = f.write(dir_.file("a.img"));
  load_img_proc(path);
  EXPECT_EQ(img().NoImageFlag, 0);
  // Lines for unusable values come after the byte-swap line and before the statistics, in the
  // order wavelength, camera length, pixel X, pixel Y.
  EXPECT_EQ(log_from(4), (Lines{" Swapping byte order...",
                                " load_img_proc() : Header wavelength NAN is not usable; the value in use is kept.",
                                " load_img_proc() : Header camera length -INF is not usable; the value in use is kept.",
                                " load_img_proc() : Header pixel size X 0 is not usable; the value in use is kept.",
                                " load_img_proc() : Header pixel size Y " + FloatToStr(double(-0.1f)) +
                                    " is not usable; the value in use is kept.",
                                "Min to Max / Saturated intensity(log) = 0 to 8789 / 10000",
                                "Min to Max / Saturated intensity(linear) = 0 to 57856 / 262136",
                                " No parameter file " + dir_.file("a.kes") + "   Default values are used.",
                                kStartCentreOutside}));
  EXPECT_EQ(params().wavelength, 1.2);
  EXPECT_EQ(params().Lo, 200.0);
  EXPECT_EQ(params().pixel_x, 0.15);
  EXPECT_EQ(params().pixel_y, 0.15);
  EXPECT_EQ(edits().text(frmMain::edtLambda), "  1.200000");

  // A locked value is not looked at.
  lock("WaveLengthCheck");
  the_log().clear_history();
  f.camera_length = 100.0f;
  f.pixel_x = f.pixel_y = 0.1f;
  load_img_proc(f.write(dir_.file("a.img")));
  EXPECT_EQ(log_from(4).at(1), "Min to Max / Saturated intensity(log) = 0 to 8789 / 10000");
}

// The rules of the header geometry over the locks: BA100 pixel sizes (X follows the Y in
// use), Bruker pixel sizes (1 mm whatever the locks), and the fields a caller asks for.
TEST_F(LoaderTest, HeaderGeometryFollowsTheLocksByTheFormatsRules) {
  struct Case {
    const char* name;
    HeaderGeometry g;
    std::vector<const char*> locks;
    HeaderFields fields;
    double wavelength, Lo, pixel_x, pixel_y;
    // Counts the lines apply_header_geometry puts in its Report for refused values; the log stays
    // empty for every case.
    size_t refusals = 0;  // lines for unusable values
  };
  HeaderGeometry all;
  all.wavelength = 0.5;
  all.camera_length = 120.0;
  all.pixel_x = 0.05;
  all.pixel_y = 0.06;
  HeaderGeometry ba100;
  ba100.pixel_y = 0.2;
  ba100.pixel_x_follows_y = true;
  HeaderGeometry ba100_zero = ba100;
  ba100_zero.pixel_y = 0.0;
  HeaderGeometry bruker;
  bruker.pixel_x = bruker.pixel_y = 1.0;
  bruker.pixel_sizes_unlocked = true;
  const HeaderFields kAll = HeaderFields::All;
  // Values not taken from the header stay at what reset_for_reader_test leaves (wavelength 1.0, Lo
  // 500) or at the pixel sizes 0.3 and 0.4 set per case: a BA100 Y of 0.2 sets both sizes, a
  // locked or zero Y makes X copy the user's 0.4, and Bruker's 1.0 applies despite both locks.
  const Case cases[] = {
      {"no locks", all, {}, kAll, 0.5, 120.0, 0.05, 0.06},
      {"every lock", all, {"WaveLengthCheck", "LoCheck", "PixelSizeXCheck", "PixelSizeYCheck"}, kAll, 1.0, 500.0, 0.3, 0.4},
      {"wavelength and camera length only", all, {}, HeaderFields::WavelengthAndCameraLength, 0.5, 120.0, 0.3, 0.4},
      {"BA100", ba100, {}, kAll, 1.0, 500.0, 0.2, 0.2},
      {"BA100, Y locked: X follows the user's Y", ba100, {"PixelSizeYCheck"}, kAll, 1.0, 500.0, 0.4, 0.4},
      {"BA100, X locked", ba100, {"PixelSizeXCheck"}, kAll, 1.0, 500.0, 0.3, 0.2},
      {"BA100 with an unusable size: X follows the user's Y", ba100_zero, {}, kAll, 1.0, 500.0, 0.4, 0.4, 1},
      {"Bruker, both locked", bruker, {"PixelSizeXCheck", "PixelSizeYCheck"}, kAll, 1.0, 500.0, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    // Each case starts from the reset state so that locks set in one case do not carry into the
    // next.
    reset_for_reader_test();
    params().pixel_x = 0.3;
    params().pixel_y = 0.4;
    for (const char* check : c.locks) lock(check);
    Report report;
    apply_header_geometry(c.g, c.fields, " test() : ", report);
    EXPECT_EQ(params().wavelength, c.wavelength) << c.name;
    EXPECT_EQ(params().Lo, c.Lo) << c.name;
    EXPECT_EQ(params().pixel_x, c.pixel_x) << c.name;
    EXPECT_EQ(params().pixel_y, c.pixel_y) << c.name;
    EXPECT_EQ(report.lines().size(), c.refusals) << c.name;
    EXPECT_TRUE(log().empty()) << c.name;
  }
}

// Any supported file decodes into a second store (as the background loader, merging and
// batch conversion do) while the current image, the geometry, the edits and the log stay
// exactly as they were.
TEST_F(LoaderTest, AnyFormatDecodesIntoASecondStoreWithoutTouchingTheCurrentImage) {
  load_img_proc(raxis_frame().write(dir_.file("current.img")));
  ASSERT_EQ(img().NoImageFlag, 0);
  img().InfoText1 = "current info";
  // A full copy of the store and parameters, plus the edits' text and log length, is the reference
  // each decode must leave untouched.
  const ImageStore before = img();
  const IntegrationParams params_before = params();
  const Lines edits_before = {edits().text(frmMain::edtLambda), edits().text(frmMain::edtCameraLength), edits().text(frmMain::edtPixelX),
                              edits().text(frmMain::edtPixelY)};
  const size_t log_before = log().size();

  auto text = [](const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); };
  RaxisFixture raxis;
  raxis.width = 2;
  raxis.height = 1;
  raxis.codes = {40000, 7};
  raxis.wavelength = 0.5f;
  TiffFixture tiff;
  tiff.width = 2;
  tiff.height = 1;
  tiff.samples = encode_samples({9, 65535}, 16, false);
  TiffFixture float_tiff = tiff;
  float_tiff.bits = 32;
  float_tiff.sample_format = 3;
  float_tiff.samples = encode_float_samples({1.0f, 2.0f}, false);
  // A Bruker frame must be 1024 x 1024 here, filled with 3, so its expected codes are the whole
  // vector.
  std::vector<uint16_t> frame_codes(1024 * 1024, 3);
  BasHeader bas;
  bas.width = "2";
  bas.height = "1";
  bas.info1 = "second info";
  std::ofstream(dir_.file("f.inf"), std::ios::binary) << bas.text();
  struct Case {
    std::string file;
    std::string bytes;
    std::vector<uint16_t> codes;
  };
  const Case cases[] = {
      {"r.img", raxis.bytes(), {40000, 7}},
      {"h.img", text(make_hipic(2, 1, 1, 0, {0x01, 0x80, 0x10, 0x00})), {0x8001, 0x10}},
      {"f.img", text(fuji_pixels({200, 3}, 1)), {200, 3}},
      {"b.ccd", text(make_bruker(frame_codes)), frame_codes},
      {"t.tif", text(tiff.build()), {9, 65535}},
      {"t2.tif", text(float_tiff.build()), {101, 102}},
      {"g.gel", text(tiff.build()), {9, 65535}},
  };
  for (const Case& c : cases) {
    const std::string path = dir_.file(c.file);
    ASSERT_TRUE(write_file_bytes(path, c.bytes));
    ImageStore second;
    // Every case passes f.inf as the information file name; the Fuji case reads its 2 x 1 geometry
    // from it.
    ImageFileDecode file = decode_image_file(path, dir_.file("f.inf"), decode_options(path));
    // On failure the decoder's own lines are printed so the cause shows without the store being
    // involved.
    ASSERT_TRUE(file.image.ok) << c.file << ::testing::PrintToString(file.image.lines);
    install_image(second, std::move(file.image));
    EXPECT_EQ(second.image_codes, c.codes) << c.file;
    EXPECT_EQ(second.PixelCount, int32_t(c.codes.size())) << c.file;

    // The current store, parameters, edits and log are compared after every decode, not once at
    // the end, so the case that disturbs them is named.
    EXPECT_EQ(img().image_codes, before.image_codes) << c.file;
    EXPECT_EQ(img().intensity_table, before.intensity_table) << c.file;
    EXPECT_EQ(img().log_table, before.log_table) << c.file;
    EXPECT_EQ(img().LinearMax, before.LinearMax) << c.file;
    EXPECT_EQ(img().LogSaturation, before.LogSaturation) << c.file;
    EXPECT_EQ(img().image_type, before.image_type) << c.file;
    EXPECT_EQ(img().BitsPerPixel, before.BitsPerPixel) << c.file;
    EXPECT_EQ(img().InfoText1, before.InfoText1) << c.file;
    EXPECT_EQ(img().ImageFilePath, before.ImageFilePath) << c.file;
    EXPECT_EQ(img().NoImageFlag, 0) << c.file;
    EXPECT_EQ(params().wavelength, params_before.wavelength) << c.file;
    EXPECT_EQ(params().Lo, params_before.Lo) << c.file;
    EXPECT_EQ(params().pixel_x, params_before.pixel_x) << c.file;
    EXPECT_EQ(params().pixel_y, params_before.pixel_y) << c.file;
    EXPECT_EQ((Lines{edits().text(frmMain::edtLambda), edits().text(frmMain::edtCameraLength), edits().text(frmMain::edtPixelX),
                     edits().text(frmMain::edtPixelY)}),
              edits_before)
        << c.file;
    EXPECT_EQ(log().size(), log_before) << c.file;
  }
  // The second store holds what the Fuji header declares.
  ImageStore second;
  // Decoding the Fuji file again fills a store with the type, bit depth and info text taken from
  // its header.
  install_image(second, std::move(decode_image_file(dir_.file("f.img"), dir_.file("f.inf"), decode_options("")).image));
  EXPECT_EQ(second.image_type, kTypeBAS2000);
  EXPECT_EQ(second.BitsPerPixel, 8);
  EXPECT_EQ(second.InfoText1, "second info");
}

TEST_F(LoaderTest, TheParameterFileIsFoundByExactNameThenByAUniqueCaseFreeMatch) {
  const std::string path = raxis_frame().write(dir_.file("SAMPLE.IMG"));
  auto write_kes = [&](const std::string& name, double lo) {
    params().Lo = lo;
    // param_file_lines writes the parameters in force, so Lo is set first to mark which file a
    // later load reads.
    ASSERT_TRUE(write_text_file(dir_.file(name), param_file_lines()));
  };
  struct Step {
    const char* create;  // a file to add before loading, or null
    const char* found;   // the file read, or null for none
    double lo;
  };
  // Step 2 adds a second case-free match to sample.kes, so neither is read; step 3 adds the exact
  // name, which wins over both.
  const Step steps[] = {{"sample.kes", "sample.kes", 111.0},
                        {"Sample.kes", nullptr, 0.0},  // two case-free matches: neither is taken
                        {"SAMPLE.kes", "SAMPLE.kes", 333.0}};
  double lo = 111.0;
  for (const Step& s : steps) {
    // The file made in step 2 carries Lo 222, a value no step expects to see.
    if (s.create) write_kes(s.create, s.found ? s.lo : 222.0);
    the_log().clear_history();
    load_img_proc(path);
    ASSERT_EQ(img().NoImageFlag, 0);
    ASSERT_GE(log().size(), 2u);
    EXPECT_EQ(log().back(), kStartCentreOutside);
    // Without a file, the geometry the earlier load left in force is named after the line.
    const std::string parameter_line = log()[log().size() - (s.found ? 2 : 3)];
    if (s.found) {
      lo = s.lo;
      EXPECT_EQ(parameter_line, " Load parameter file " + dir_.file(s.found) + " ");
      EXPECT_EQ(params().Lo, lo);
    } else {
      EXPECT_EQ(parameter_line, " No parameter file " + dir_.file("SAMPLE.kes") + "   Default values are used.");
      EXPECT_EQ(log()[log().size() - 2], " load_img_proc() : Without a parameter file this image takes the geometry "
                                         "in force: Center = (906, 1989), Lo = 250, Tilt = 0, Azimuth = 324.");
      EXPECT_EQ(params().Lo, 250.0);  // the header's value
    }
  }
}

// A centre the new image does not contain stays (every parameter does across loads), and the
// load says so once, after the parameter file beside the image has had its say; one on the
// image (its pixels reach half a pixel beyond their centres) passes without a word.
TEST_F(LoaderTest, ACentreOutsideTheImageIsKeptAndSaidOnce) {
  // Each case removes a.kes first so that only the case with from_parameter_file has one beside
  // the image.
  const std::string path = raxis_frame().write(dir_.file("a.img"));  // 4 x 3 pixels
  struct Case {
    const char* what;
    double x0, y0;
    bool reverse;
    bool from_parameter_file;
    const char* line;  // null: nothing said
  };
  // Pixel centres run 0 to 3 across and 0 to 2 down, and each pixel reaches half a pixel further,
  // so -0.5 and 2.5 still lie on the image while 3.6 and -0.75 do not.
  const Case cases[] = {
      {"far beyond: the centre of a larger image", 1990, 2012.7, false, false,
       " load_img_proc() : Center (1990, 2012.7) lies outside the image of 4 x 3 pixels; it is kept."},
      {"on the image", 2, 1, false, false, nullptr},
      {"on the outer edges of the corner pixels", -0.5, 2.5, false, false, nullptr},
      {"just beyond the right edge", 3.6, 1, false, false,
       " load_img_proc() : Center (3.6, 1) lies outside the image of 4 x 3 pixels; it is kept."},
      {"above the first row", 1, -0.75, false, false,
       " load_img_proc() : Center (1, -0.75) lies outside the image of 4 x 3 pixels; it is kept."},
      {"rows reversed: said as the windows show it", 1, 5, true, false,
       " load_img_proc() : Center (1, -3) lies outside the image of 4 x 3 pixels; it is kept."},
      {"set by the parameter file", 40, 1, false, true,
       " load_img_proc() : Center (40, 1) lies outside the image of 4 x 3 pixels; it is kept."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir_.file("a.kes"));
    state().options.VerticalReverse = c.reverse ? 1 : 0;
    params().X0 = c.x0;
    params().Y0 = c.y0;
    if (c.from_parameter_file) {
      ASSERT_TRUE(write_text_file(dir_.file("a.kes"), param_file_lines()));
      // The centre in memory is moved onto the image after the file is written, so the 40 seen
      // afterwards can only come from the file.
      params().X0 = 2, params().Y0 = 1;
    }
    the_log().clear_history();
    load_img_proc(path);
    ASSERT_EQ(img().NoImageFlag, 0);
    EXPECT_EQ(params().X0, c.x0);
    // The stored Y0 is checked only without reversal, since the reversed case states its expected
    // centre in window rows.
    if (!c.reverse) {
      EXPECT_EQ(params().Y0, c.y0);
    }
    const Lines said = log();
    const auto outside = std::count_if(said.begin(), said.end(),
                                       [](const std::string& l) { return l.find("lies outside") != std::string::npos; });
    if (!c.line) {
      EXPECT_EQ(outside, 0);
      continue;
    }
    EXPECT_EQ(outside, 1);
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said.back(), c.line);
    // The line before the centre line is the parameter-file line, which shows the centre is judged
    // after the file is read.
    EXPECT_NE(said[said.size() - 2].find("parameter file"), std::string::npos);
  }
  // The option is put back so later tests load with rows in their usual order.
  state().options.VerticalReverse = 0;
}

TEST_F(LoaderTest, TheParameterFileOverridesTheHeaderEvenWhenLocked) {
  lock("WaveLengthCheck");
  // The file is written with 0.8 and memory is then set to 0.5, so a final 0.8 can only come from
  // the file, despite the wavelength lock.
  params().wavelength = 0.8;
  ASSERT_TRUE(write_text_file(dir_.file("a.kes"), param_file_lines()));
  params().wavelength = 0.5;
  load_img_proc(raxis_frame().write(dir_.file("a.img")));
  EXPECT_EQ(params().wavelength, 0.8);
  EXPECT_EQ(edits().text(frmMain::edtLambda), "  0.800000");
}

}  // namespace
}  // namespace kestrin::test
