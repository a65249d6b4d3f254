// TClipboard over QClipboard. Under some platforms mimeData() is null while the clipboard is
// empty, so every read tests for it.
#include "platform/gui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/gui/qt_convert.h"

namespace kgui {

namespace {

// The clipboard's current content, or null when there is no application clipboard or the platform
// gives no data.
const QMimeData* content() {
  QClipboard* c = QGuiApplication::clipboard();
  return c ? c->mimeData() : nullptr;
}

}  // namespace

TClipboard::TClipboard() = default;
TClipboard::~TClipboard() = default;

void TClipboard::open() {
  // Opens nest by count. Only the outermost open starts the fresh content that later sets add to.
  if (open_count_++ == 0) pending_ = std::make_unique<QMimeData>();
}

void TClipboard::close() {
  // A close without a matching open does nothing. The last close hands the gathered content to the
  // system clipboard, which takes it over through release(), and leaves pending_ empty.
  if (open_count_ == 0 || --open_count_ > 0) return;
  if (QClipboard* c = QGuiApplication::clipboard()) c->setMimeData(pending_.release());
  pending_.reset();
}

void TClipboard::clear() {
  // While open, clearing discards only the formats gathered so far; the system clipboard keeps its
  // content until close.
  if (open_count_ > 0) {
    pending_ = std::make_unique<QMimeData>();
    return;
  }
  if (QClipboard* c = QGuiApplication::clipboard()) c->clear();
}

QMimeData& TClipboard::target() {
  // Outside open and close, pending_ is empty after each commit. Each set therefore starts from a
  // blank content and replaces the whole clipboard.
  if (!pending_) pending_ = std::make_unique<QMimeData>();
  return *pending_;
}

void TClipboard::commit() {
  // While the clipboard is open, the content waits for close; otherwise it goes out at once.
  if (open_count_ > 0) return;
  if (QClipboard* c = QGuiApplication::clipboard()) c->setMimeData(pending_.release());
  pending_.reset();
}

std::string TClipboard::asText() const {
  const QMimeData* d = content();
  return d && d->hasText() ? ss(d->text()) : std::string();
}

void TClipboard::setAsText(const std::string& text) {
  target().setText(qs(text));
  commit();
}

QImage TClipboard::image() const {
  const QMimeData* d = content();
  return d && d->hasImage() ? qvariant_cast<QImage>(d->imageData()) : QImage();
}

void TClipboard::setImage(const QImage& image) {
  target().setImageData(image);
  commit();
}

bool TClipboard::hasFormat(const std::string& format) const {
  const QMimeData* d = content();
  return d && d->hasFormat(qs(format));
}

// The bytes are copied out, so the result stays valid after the clipboard changes.
std::vector<uint8_t> TClipboard::data(const std::string& format) const {
  const QMimeData* d = content();
  if (!d || !d->hasFormat(qs(format))) return {};
  const QByteArray bytes = d->data(qs(format));
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void TClipboard::setData(const std::string& format, const std::vector<uint8_t>& bytes) {
  target().setData(qs(format), QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
  commit();
}

TClipboard& Clipboard() {
  static TClipboard clipboard;
  return clipboard;
}

// Reads the system clipboard directly, with the same null test, rather than going through
// Clipboard().
bool clipboardHasText() {
  const QMimeData* d = content();
  return d && d->hasText();
}

std::string clipboardText() { return Clipboard().asText(); }

void setClipboardText(const std::string& text) { Clipboard().setAsText(text); }

}  // namespace kgui
