// TImage over a widget that paints the decoded bitmap.
#include "platform/gui/image.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "platform/classes/kept_props.h"
#include "platform/classes/property_builders.h"
#include "platform/gui/guard.h"

namespace kgui {
namespace {

// Paints through the TImage it points back to; ~TImage clears the pointer, so a paint event after
// the control is gone draws nothing.
class ImageWidget : public QWidget {
public:
  const TImage* image = nullptr;

protected:
  void paintEvent(QPaintEvent*) override {
    if (!image) return;
    QPainter p(this);
    image->paint(p);
  }
};

}  // namespace

const EnumInfo& progressStageType() {
  static const EnumInfo info{"TProgressStage", {"psStarting", "psRunning", "psEnding"}};
  return info;
}

const ClassInfo& TImage::staticClassInfo() {
  using T = TImage;
  static const ClassInfo info(
      "TImage", &TControl::staticClassInfo(),
      {boolProp<T>("AutoSize", &T::autoSize, &T::setAutoSize, false),
       boolProp<T>("Center", &T::center, &T::setCenter, false), classProp<T, TPicture>("Picture", &T::picture),
       boolProp<T>("Proportional", &T::proportional, &T::setProportional, false),
       boolProp<T>("Stretch", &T::stretch, &T::setStretch, false),
       boolProp<T>("Transparent", &T::transparent, &T::setTransparent, false),
       eventProp<T>("OnProgress", &T::OnProgress), keptEventProp("OnEndDock")});
  return info;
}

TImage::TImage(TComponent* owner)
    : TControl(owner, new ImageWidget()), picture_(std::make_unique<TPicture>()), image_(std::make_unique<QImage>()) {
  // Links the widget back to this control so that its paintEvent reaches paint().
  static_cast<ImageWidget*>(widget())->image = this;
  picture_->OnChange = [this] { pictureChanged(); };
  click_on_release_ = true;
  setBounds(0, 0, 105, 105);
}

TImage::~TImage() {
  // The callback captures this; clearing it keeps a later change of the picture from calling into
  // a control being freed.
  picture_->OnChange = nullptr;
  if (widget()) static_cast<ImageWidget*>(widget())->image = nullptr;
}

// The platform reports the taking in of a picture as it goes; a bitmap arrives whole.
void TImage::pictureChanged() {
  // An empty stream gives a null QImage, which paint() skips; only BMP data is decoded, so other
  // graphics also leave image_ null.
  const std::span<const uint8_t> bmp = picture_->bitmapStream();
  *image_ = bmp.empty() ? QImage() : QImage::fromData(bmp.data(), static_cast<int>(bmp.size()), "BMP");
  const TRect whole{0, 0, picture_->width(), picture_->height()};
  // OnProgress fires twice per change: psStarting at 0 before the resize, and psEnding at 100
  // after the repaint is requested, both with the whole picture's rectangle.
  fire(OnProgress, this, int(psStarting), 0, false, whole, std::string());
  // AutoSize resizes only for a non-empty picture of positive width, and keeps the control's
  // position.
  if (auto_size_ && !picture_->empty() && picture_->width() > 0) setBounds(left(), top(), picture_->width(), picture_->height());
  invalidate();
  fire(OnProgress, this, int(psEnding), 100, true, whole, std::string());
}

void TImage::setAutoSize(bool a) {
  auto_size_ = a;
  if (a && picture_->width() > 0) setBounds(left(), top(), picture_->width(), picture_->height());
}

void TImage::setCenter(bool c) {
  center_ = c;
  invalidate();
}

void TImage::setStretch(bool s) {
  stretch_ = s;
  invalidate();
}

void TImage::setProportional(bool p) {
  proportional_ = p;
  invalidate();
}

void TImage::setTransparent(bool t) {
  transparent_ = t;
  invalidate();
}

TRect TImage::destRect() const {
  int w = picture_->width(), h = picture_->height();
  // A picture with no area gets an empty rectangle.
  if (w <= 0 || h <= 0) return {};
  const int cw = width(), ch = height();
  // The bitmap is scaled when Stretch is set, or when Proportional is set and the bitmap is larger
  // than the control in either direction; Proportional alone leaves a smaller bitmap at its own
  // size.
  if (stretch_ || (proportional_ && (w > cw || h > ch))) {
    if (proportional_) {
      // The largest size of the bitmap's proportions that fits.
      if (int64_t(cw) * h > int64_t(ch) * w) {
        w = static_cast<int>(int64_t(ch) * w / h);
        h = ch;
      } else {
        h = static_cast<int>(int64_t(cw) * h / w);
        w = cw;
      }
    } else {
      w = cw;
      h = ch;
    }
  }
  // Without Center the bitmap sits at the top-left. With it, a 100x50 result in a 100x100 control
  // gets y = 25; an unscaled bitmap larger than the control gets negative offsets.
  const int x = center_ ? (cw - w) / 2 : 0, y = center_ ? (ch - h) / 2 : 0;
  return {x, y, x + w, y + h};
}

void TImage::paint(QPainter& painter) const {
  // Nothing is drawn while no bitmap has been decoded.
  if (image_->isNull()) return;
  const TRect r = destRect();
  painter.drawImage(QRect(r.left, r.top, r.width(), r.height()), *image_);
}

}  // namespace kgui
