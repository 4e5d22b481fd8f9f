#pragma once

#include <QString>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

// Serves the "mnu:" pages from the program's html folder. Registering the
// scheme gives these pages an origin of their own, which keeps web pages
// away from them and from the bridge they talk through.
class InternalSchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT

 public:
  explicit InternalSchemeHandler(QString html_folder, QObject* parent = nullptr);

  // Before the application object exists.
  static void RegisterScheme();

  // Whether `profile` can show the page `address` ("mnu:cfg" …): pages
  // whose file is not shipped yet are not offered.
  static bool Serves(const QWebEngineProfile* profile, const QString& address);

  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  QString html_folder_;
};
