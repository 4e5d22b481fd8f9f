#pragma once

#include <QImage>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

class QWebEngineView;

// A picture of a whole page, however long: the page is loaded again in a
// view of its own that is never shown on screen, as wide as the source view
// and as tall as the page's content (drawn in pieces and joined when the page
// is taller than one piece).
class PagePicture : public QObject {
  Q_OBJECT

 public:
  // Taller pages are cut here: JPEG and most viewers stop at 65535 pixels,
  // and memory matters long before.
  static constexpr int kMaxHeight = 32000;
  static constexpr int kPieceHeight = 4096;

  // Loads the source's address with its profile, width and page settings.
  explicit PagePicture(const QWebEngineView& source, QObject* parent = nullptr);
  ~PagePicture() override;

  void Start();

 signals:
  // A null image when the page could not be loaded or drawn in time.
  void Finished(const QImage& picture);

 private:
  void OnLoadFinished(bool ok);
  void Measure();
  void DrawNextPiece();
  // Runs `next` once the page shows `scroll_y` in a viewport of the piece
  // height and has painted that state.
  void WhenPainted(int scroll_y, std::function<void()> next);
  void Finish(const QImage& picture);

  std::unique_ptr<QWebEngineView> view_;
  QUrl url_;
  QImage picture_;
  int content_height_ = 0;
  int piece_height_ = 0;
  int next_top_ = 0;
  bool finished_ = false;
  QTimer deadline_;
};
