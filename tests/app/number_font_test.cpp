// The log and the peak list draw numbers in a font in which "." and "," differ at the size
// they use, and Japanese text in the Japanese Gothic: the fonts the glyph runs of their text
// are drawn with, and the pictures of the two marks.
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QWidget>

#include "app/log_window.h"
#include "app/peak_form.h"
#include "app_fixture.h"
#include "ports/log.h"

namespace kestrin::test {
namespace {

using NumberFont = AppTest;

// The families that draw `text` in `font`, in the order of the glyph runs, lower case.
std::vector<std::string> run_families(const QFont& font, const QString& text) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  std::vector<std::string> families;
  for (const QGlyphRun& run : layout.glyphRuns()) families.push_back(run.rawFont().familyName().toLower().toStdString());
  return families;
}

// The lowest row (from the top) holding ink of one character drawn black on white.
int lowest_ink_row(const QFont& font, QChar c) {
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QString(c));
  }
  int lowest = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 160) lowest = y;
  return lowest;
}

// A comma reads as a comma when its tail reaches at least two rows below the point; in the
// Japanese Gothic at list sizes it reaches one row below, and "9,659932" reads as "9.659932".
TEST_F(NumberFont, TheLogAndThePeakListDrawPointAndCommaApartAndJapaneseInTheGothic) {
  auto& log = form<app::TfrmLog>();
  auto& peaks = form<app::TfrmPeak>();
  const struct {
    const char* window;
    QWidget* widget;
  } lists[] = {{"log", log.memLog->widget()}, {"peak list", peaks.lstPeak->widget()}};
  for (const auto& list : lists) {
    SCOPED_TRACE(list.window);
    const QFont font = list.widget->font();
    for (const std::string& family : run_families(font, "9.659932, 12.5")) EXPECT_EQ(family, "dejavu sans mono");
    EXPECT_EQ(run_families(font, QString::fromUtf8("閾値")), std::vector<std::string>{"ipagothic"});
    const int point = lowest_ink_row(font, '.'), comma = lowest_ink_row(font, ',');
    ASSERT_GE(point, 0);
    EXPECT_GE(comma - point, 2) << "pixel size " << font.pixelSize();
  }
  // The list keeps the designed size; its printed copy takes the same font.
  EXPECT_EQ(peaks.lstPeak->font()->name(), app::kNumberFont);
  EXPECT_EQ(peaks.lstPeak->font()->size(), app::kPeakListFontSize);
}

}  // namespace
}  // namespace kestrin::test
