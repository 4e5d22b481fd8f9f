#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The file types a save dialog offers and what the user's answer means: the
// file's own suffix names the type when it is one of ours, otherwise the
// chosen filter's type applies and its suffix is added.
class FileTypeChoice {
 public:
  struct Type {
    QString label;         // "PNG 图像"
    QStringList suffixes;  // without dots, the first one added when missing
    QByteArray key;        // the caller's name for the type ("png", "mht" …)
  };
  struct Choice {
    QString path;
    QByteArray key;
  };

  explicit FileTypeChoice(QList<Type> types) : types_(std::move(types)) {}

  const QList<Type>& Types() const { return types_; }
  // The dialog's filter text: "PNG 图像 (*.png);;…".
  QString Filter() const;
  // Empty for an empty path or when no types are offered.
  std::optional<Choice> Resolve(const QString& path, const QString& selected_filter) const;

  // A filter written with ";" between patterns ("Web文件(*.htm;*.html)")
  // in the form the dialogs here understand (patterns split by blanks).
  static QString DialogFilter(const QString& semicolon_filter);

 private:
  static QString FilterOf(const Type& type);

  QList<Type> types_;
};
