// Whole loads of Fuji, HiPiC, Bruker, TIFF, floating-point TIFF and GEL files through the
// loader and its reader table: the complete log of each load.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "base/convert.h"
#include "commands/file_commands.h"
#include "image/image_loader.h"
#include "image/loading_fixture.h"
#include "support/bruker_fixture.h"
#include "support/fuji_fixture.h"
#include "support/hipic_fixture.h"
#include "support/tiff_fixture.h"
#include "ports/names/main_form_names.h"

namespace kestrin::test {
namespace {

using Lines = std::vector<std::string>;

// Writes small files of each format into the fixture's folder, runs each through load_img_proc and
// compares the whole log against lines built by the helpers here, then checks the image type and
// the NoImageFlag left in the store. The helpers build the parts of that log that recur: the four
// name lines, the two statistics lines with the optional saturation line, the
// missing-parameter-file line and the closing centre line. cat joins them in the order the load
// writes them, so each expected log reads as name lines, reader lines, statistics, parameter file,
// centre.
class FormatsLoad : public LoadingTest {
protected:
  Lines names(const std::string& path) {
    const std::string folder = dir_.path();
    // The base is the text after the folder prefix up to the last dot, so a path of folder +
    // "plate.img" gives "plate"; the path must start with the folder for the length arithmetic to
    // hold.
    const std::string base = path.substr(folder.size(), path.rfind('.') - folder.size());
    return {" Directory = " + folder, " Inf  name = " + folder + base + ".inf", " Img  name = " + path,
            " Base name = " + base};
  }
  Lines statistics(int log_min, int log_max, int log_sat, int lin_min, int lin_max, int lin_sat) {
    Lines l = {Format("Min to Max / Saturated intensity(log) = %d to %d / %d", {log_min, log_max, log_sat}),
               Format("Min to Max / Saturated intensity(linear) = %d to %d / %d", {lin_min, lin_max, lin_sat})};
    // The saturation line is expected only when the linear maximum reaches the saturation value:
    // SixteenBitTiff has 65535 == 65535 and gets it, while Bas2500Plate has lin(62031) against
    // lin(65535), about 6110 against 10000, and does not.
    if (lin_max == lin_sat) l.push_back(" Saturated points were found.");
    return l;
  }
  Lines no_parameters(const std::string& path) {
    // The parameter file is the image path with its extension replaced by .kes, so plate.img is
    // looked for as plate.kes.
    return {" No parameter file " + path.substr(0, path.rfind('.')) + ".kes   Default values are used."};
  }
  // The start centre (906, 1989) lies off these small images: the load says so.
  static Lines centre_outside(int width, int height) {
    return {Format(" load_img_proc() : Center (906, 1989) lies outside the image of %d x %d pixels; it is kept.",
                   {width, height})};
  }
  static Lines cat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }
  std::string put(const std::string& name, const std::vector<uint8_t>& bytes) {
    // Writes the bytes under the fixture folder and returns the full path that load_img_proc is
    // given.
    write_bytes(dir_.file(name), bytes);
    return dir_.file(name);
  }
};

TEST_F(FormatsLoad, Bas2500Plate) {
  BasHeader h;
  h.bits = "16";
  std::ofstream(dir_.file("plate.inf"), std::ios::binary) << h.text();
  std::vector<uint16_t> codes(32);
  // Codes run 0, 2001, 4002, ... up to 31 * 2001 = 62031, which still fits in uint16_t; 32 codes
  // fill the 8 x 4 frame named in the centre line.
  for (size_t i = 0; i < codes.size(); ++i) codes[i] = uint16_t(i * 2001);
  const auto path = put("plate.img", fuji_pixels(codes, 2));
  load_img_proc(path);
  // The expected linear values come from a formula rather than a table: code c maps to 10^(c * 4 /
  // 65536), so code 65535 lands just under 10^4, and the same lambda gives both the maximum and
  // the saturation.
  const auto lin = [](int c) { return Round(std::pow(10.0, c * 4.0 / 65536) + 0.5); };
  EXPECT_EQ(log(), cat({names(path),
                        {"*****  Fuji BAS2500 format  *****", " read_fuji_file() : Find gimg_file_name",
                         " Swapping byte order..."},
                        statistics(0, 62031, 65535, lin(0), lin(62031), lin(65535)), no_parameters(path),
                        centre_outside(8, 4)}));
  EXPECT_EQ(img().NoImageFlag, 0);
  EXPECT_EQ(img().image_type, kTypeBAS2500);
}

TEST_F(FormatsLoad, SixteenBitTiff) {
  TiffFixture f;
  f.samples = encode_samples({0, 7, 65535, 300, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1,
                              1, 1, 1, 1, 1, 1, 1, 1},
                             16, true);
  f.big_endian = true;
  const auto path = put("scan.tif", f.build());
  load_img_proc(path);
  // The TIFF reader's line appears once before the name lines and once after, in the order the
  // load writes them.
  EXPECT_EQ(log(), cat({{" read_tiff_file()"}, names(path), {" read_tiff_file()"},
                        statistics(0, 10000, 10000, 0, 65535, 65535), no_parameters(path), centre_outside(8, 4)}));
  EXPECT_EQ(img().image_type, kTypeTiff);
  EXPECT_EQ(img().NoImageFlag, 0);
}

TEST_F(FormatsLoad, NotATiffFile) {
  const auto path = put("scan.tif", {'n', 'o', 't', ' ', 't', 'i', 'f', 'f'});
  load_img_proc(path);
  EXPECT_EQ(log(), cat({{" read_tiff_file()", " read_tiff_tags:error"}, names(path),
                        {" read_tiff_file()", " tiff file error", " load_img_proc() : TIFF image file " + path + " load error."}}));
  EXPECT_EQ(img().NoImageFlag, 1);
}

TEST_F(FormatsLoad, FloatTiffAndItsFailureLine) {
  TiffFixture f;
  f.bits = 32;
  f.sample_format = 3;
  f.width = 2;
  f.height = 2;
  // -250 lies below the floor of -100 and 70000 above the ceiling of 65435, so one pixel in four
  // is clamped each way, and the clamped ceiling becomes the saturated maximum.
  f.samples = encode_float_samples({-250.0f, 5.5f, 70000.0f, 0.0f}, false);
  const auto path = put("f.tif", f.build());
  load_img_proc(path);
  EXPECT_EQ(log(), cat({{" read_tiff_file()"}, names(path),
                        {" read_tiff_float_file()", "minimum inten =-250. out of range",
                         " read_tiff_float_file() : 1 of 4 pixels lie below -100 and read as -100.",
                         " read_tiff_float_file() : 1 of 4 pixels lie above 65435 and read as 65435 (saturated)."},
                        statistics(0, 10000, 10000, -100, 65435, 65435), no_parameters(path), centre_outside(2, 2)}));
  EXPECT_EQ(img().image_type, kTypeFloatTiff);
  // Cutting the sample bytes to 10, fewer than four 4-byte floats need, makes the float reader
  // fail; clearing the history first lets log().back() be this load's own last line.
  f.samples.resize(10);
  const auto cut = put("cut.tif", f.build());
  the_log().clear_history();
  load_img_proc(cut);
  EXPECT_EQ(log().back(), " load_img_proc() : TIFF2 image file " + cut + " load error.");
  EXPECT_EQ(img().NoImageFlag, 1);
}

TEST_F(FormatsLoad, GelScan) {
  TiffFixture f;
  f.width = 4;
  f.height = 1;
  f.samples = encode_samples({0, 100, 10, 2}, 16, false);
  f.extra = {{33445, 4, 1, f.u32({2})}, {33446, 5, 1, f.u32({1, 4})}, {33449, 2, 4, {'a', 'b', 'c', 0}}};
  const auto path = put("scan.gel", f.build());
  load_img_proc(path);
  // The expected log reports square-root data with scale 1/4: the largest sample 100 gives 100 *
  // 100 / 4 = 2500, and full scale 65535 gives 65535^2 / 4 as saturation, which is 10000 on the
  // log scale.
  const int log_max = Round(std::log(2500.0) * 10000 / std::log(65535.0 * 65535.0 / 4));
  EXPECT_EQ(log(), cat({names(path),
                        {" read_gel_file()", "Squary root data format", "Scale Factor =1/4=0.25",
                         "----------Sample Info begin----------", "abc", "----------Sample Info end----------"},
                        statistics(0, log_max, 10000, 0, 2500, Round(65535.0 * 65535.0 / 4)), no_parameters(path),
                        centre_outside(4, 1)}));
  EXPECT_EQ(img().image_type, kTypeGel);
}

TEST_F(FormatsLoad, HipicImage) {
  const auto path = put("h.img", make_hipic(2, 1, 1, 0, {0x01, 0x80, 0x10, 0x00}));
  load_img_proc(path);
  // The linear range 1 to 16 against a saturation of 32767 gives a log maximum of ln(16) * 10000 /
  // ln(32767).
  EXPECT_EQ(log(), cat({names(path), statistics(0, Round(std::log(16.0) * 10000 / std::log(32767.0)), 10000, 1, 16, 32767),
                        no_parameters(path), centre_outside(2, 1)}));
  EXPECT_EQ(img().image_type, kTypeHipic);
  EXPECT_EQ(edits().text(frmMain::edtPixelX), "  0.100000");
}

TEST_F(FormatsLoad, BrukerFrameReportsItsScannedStatistics) {
  // A uniform 20 with one 5 and one 30000 makes the minimum and maximum come only from scanning
  // every pixel of the 1024 x 1024 frame.
  std::vector<uint16_t> codes(1024 * 1024, 20);
  codes[77] = 5;
  codes[78] = 30000;
  const auto path = put("frame.ccd", make_bruker(codes));
  load_img_proc(path);
  // lg puts a linear value onto the 0 to 10000 log scale with 32767 as saturation, so lg(32767) is
  // 10000.
  const auto lg = [](double v) { return Round(std::log(v) * 10000 / std::log(32767.0)); };
  EXPECT_EQ(log(), cat({names(path), {" read_bruker_file()"}, statistics(lg(5), lg(30000), 10000, 5, 30000, 32767),
                        no_parameters(path), centre_outside(1024, 1024)}));
  EXPECT_EQ(params().pixel_x, 1.0);
}

}  // namespace
}  // namespace kestrin::test
