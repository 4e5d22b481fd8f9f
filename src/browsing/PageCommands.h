#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "browsing/FileTypeChoice.h"
#include "commands/CommandHandler.h"

struct AppConfig;
class BrowserView;
class OfflineMode;
class PagePrinter;
class QImage;
class QWidget;
class TabHost;

// The commands that act on the active tab's page (saving, pictures,
// printing, properties, editing, source, stop and refresh, zoom, encoding),
// the ones that act on every tab (stop all, refresh all, text size and page
// element switches) and working offline.
class PageCommands : public QObject, public CommandHandler {
  Q_OBJECT

 public:
  // Dialogs open over `dialog_parent`, which also owns this object.
  PageCommands(TabHost& tabs, AppConfig& config, OfflineMode& offline, QWidget* dialog_parent);
  ~PageCommands() override;

  bool HandleCommand(int id) override;
  bool Handles(int id) const override;
  State StateOf(int id) const override;

 private:
  void HandleActiveCommand(int id, BrowserView& view);
  void ForEachView(const std::function<void(BrowserView&)>& action);
  void ApplyPageSwitches();
  void ToggleOption(int id);
  void SetTextSize(int index);
  void OpenLocalFile();
  void SavePage(BrowserView& view);
  void SavePagePicture(BrowserView& view);
  void WritePicture(const QString& path, const QByteArray& format, const QImage& picture);
  void ShowProperties(BrowserView& view);
  void EditPage(BrowserView& view);
  void ViewSource(BrowserView& view);
  // The file-save dialog with `types`; the name offered is the title made
  // file-safe (`fallback` when nothing of it is left).
  std::optional<FileTypeChoice::Choice> AskSavePath(const QString& caption, const QString& title,
                                                    const QString& fallback, const QString& suffix,
                                                    const FileTypeChoice& types) const;
  QString OfferedPath(const QString& title, const QString& fallback, const QString& suffix) const;
  void Warn(const QString& title, const QString& text);

  TabHost& tabs_;
  AppConfig& config_;
  OfflineMode& offline_;
  QPointer<QWidget> dialog_parent_;
  PagePrinter* printer_;
};
