#include "browsing/PagePicture.h"

#include <QPainter>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

constexpr int kDeadlineMs = 60000;
// Late images and fonts of a loaded page get this long, as for thumbnails.
constexpr int kSettleMs = 500;
constexpr int kPollMs = 30;
// The engine hands a painted frame to the widget shortly after the page's
// animation frame.
constexpr int kHandOverMs = 100;
constexpr quint32 kWorld = QWebEngineScript::ApplicationWorld;

// Scroll bars would be drawn into the picture; the document's own height
// decides the picture's.
const QString kMeasureScript = QStringLiteral(
    "(function () { var root = document.documentElement; if (!root) return 0;"
    " root.style.overflow = 'hidden';"
    " return Math.max(root.scrollHeight, document.body ? document.body.scrollHeight : 0); })()");

// True once the page shows `scroll` in a viewport `height` tall and two
// animation frames have run since: the state has been painted.
const QString kPaintedScript = QStringLiteral(
    "(function (scroll, height) {"
    " if (window.innerHeight !== height || Math.round(window.scrollY) !== scroll) {"
    "   window.scrollTo(0, scroll); delete window.velloPainted; return false; }"
    " if (window.velloPainted === undefined) { window.velloPainted = false;"
    "   requestAnimationFrame(function () { requestAnimationFrame(function () { window.velloPainted = true; }); });"
    " }"
    " if (!window.velloPainted) return false;"
    " delete window.velloPainted; return true; })(%1, %2)");

}  // namespace

PagePicture::PagePicture(const QWebEngineView& source, QObject* parent)
    : QObject(parent), view_(std::make_unique<QWebEngineView>()), url_(source.url()) {
  view_->setAttribute(Qt::WA_DontShowOnScreen);
  auto* page = new QWebEnginePage(source.page()->profile(), view_.get());
  view_->setPage(page);
  QWebEngineSettings* from = source.page()->settings();
  QWebEngineSettings* to = page->settings();
  for (const auto attribute : {QWebEngineSettings::AutoLoadImages, QWebEngineSettings::JavascriptEnabled})
    to->setAttribute(attribute, from->testAttribute(attribute));
  to->setFontSize(QWebEngineSettings::DefaultFontSize, from->fontSize(QWebEngineSettings::DefaultFontSize));
  to->setDefaultTextEncoding(from->defaultTextEncoding());
  view_->resize(qMax(1, source.width()), qMax(1, source.height()));
  connect(page, &QWebEnginePage::loadFinished, this, &PagePicture::OnLoadFinished);
  deadline_.setSingleShot(true);
  connect(&deadline_, &QTimer::timeout, this, [this] { Finish(QImage()); });
}

PagePicture::~PagePicture() {
  // Script answers still due arrive while the page goes: they must find nothing to do.
  finished_ = true;
  view_.reset();
}

void PagePicture::Start() {
  deadline_.start(kDeadlineMs);
  view_->show();
  view_->load(url_);
}

void PagePicture::OnLoadFinished(bool ok) {
  if (finished_ || content_height_ > 0) return;
  if (!ok) {
    Finish(QImage());
    return;
  }
  QTimer::singleShot(kSettleMs, this, &PagePicture::Measure);
}

void PagePicture::Measure() {
  view_->page()->runJavaScript(kMeasureScript, kWorld, [this](const QVariant& height) {
    if (finished_) return;
    content_height_ = qBound(1, height.toInt(), kMaxHeight);
    piece_height_ = qMin(content_height_, kPieceHeight);
    const qreal ratio = view_->devicePixelRatioF();
    picture_ = QImage(QSize(view_->width(), content_height_) * ratio, QImage::Format_RGB32);
    picture_.setDevicePixelRatio(ratio);
    picture_.fill(Qt::white);
    view_->resize(view_->width(), piece_height_);
    DrawNextPiece();
  });
}

void PagePicture::DrawNextPiece() {
  // The last piece scrolls only as far as the page goes and uses its lower part.
  const int scroll = qMin(next_top_, content_height_ - piece_height_);
  WhenPainted(scroll, [this, scroll] {
    QTimer::singleShot(kHandOverMs, this, [this, scroll] {
      if (finished_) return;
      const QPixmap piece = view_->grab();
      const int skip = next_top_ - scroll;
      const int height = qMin(piece_height_ - skip, content_height_ - next_top_);
      QPainter painter(&picture_);
      painter.drawPixmap(QRect(0, next_top_, view_->width(), height), piece,
                         QRectF(0, skip * piece.devicePixelRatio(), piece.width(), height * piece.devicePixelRatio()));
      painter.end();
      next_top_ += height;
      if (next_top_ >= content_height_) Finish(picture_);
      else DrawNextPiece();
    });
  });
}

void PagePicture::WhenPainted(int scroll_y, std::function<void()> next) {
  view_->page()->runJavaScript(kPaintedScript.arg(scroll_y).arg(piece_height_), kWorld,
                               [this, scroll_y, next = std::move(next)](const QVariant& painted) mutable {
                                 if (finished_) return;
                                 if (painted.toBool()) {
                                   next();
                                   return;
                                 }
                                 QTimer::singleShot(kPollMs, this, [this, scroll_y, next = std::move(next)]() mutable {
                                   if (!finished_) WhenPainted(scroll_y, std::move(next));
                                 });
                               });
}

void PagePicture::Finish(const QImage& picture) {
  if (finished_) return;
  finished_ = true;
  deadline_.stop();
  view_->stop();
  emit Finished(picture);
}
