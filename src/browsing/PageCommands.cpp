/*
 * Carries out the browser's page commands by id. Handles says which ids belong here, StateOf gives
 * each menu item its enabled and checked state, and HandleCommand sends the command to the active
 * tab, to settings shared by all tabs, or to every tab. Option toggles and text size are written
 * to the config and then pushed to every open view. Saving, pictures, editing and properties go
 * through dialogs or asynchronous page calls, so they keep guarded pointers and stop quietly when
 * the tab or this object is gone first.
 */
#include "browsing/PageCommands.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QImageWriter>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QWebEngineDownloadRequest>
#include <QWebEngineView>

#include "app/AppConfig.h"
#include "app/ConfigStore.h"
#include "browsing/BrowserView.h"
#include "browsing/EnginePage.h"
#include "browsing/FileSafeName.h"
#include "browsing/FileTypeChoice.h"
#include "browsing/OfflineMode.h"
#include "browsing/PagePicture.h"
#include "browsing/PagePrinter.h"
#include "browsing/PagePropertiesDialog.h"
#include "browsing/PageSwitchOptions.h"
#include "browsing/PageZoom.h"
#include "browsing/TabHost.h"
#include "browsing/UrlShortcutFile.h"
#include "commands/Commands.h"
#include "common/AtomicFile.h"

namespace {

// Config section under which the option toggles and the text size are stored.
const QString kWebSet = QStringLiteral("WebSet");
const QString kLocalFileFilter = QStringLiteral("Web文件(*.htm;*.html;*.mht;*.url)");

// Each row joins a command id, its stored key and the config field it flips, so checking, toggling
// and writing all agree.
struct OptionToggle {
  int command;
  const char16_t* key;
  int AppConfig::*field;
};

constexpr OptionToggle kToggles[] = {
    {kCmdToggleImages, u"ShowMap", &AppConfig::show_map},
    {kCmdToggleVideos, u"ShowVedio", &AppConfig::show_vedio},
    {kCmdToggleActiveX, u"ActiveX", &AppConfig::active_x},
    {kCmdToggleScripts, u"ExecScripts", &AppConfig::exec_scripts},
    {kCmdToggleJava, u"ExecJava", &AppConfig::exec_java},
};

// A linear search. A null result means the id is not an option toggle, and Handles, StateOf and
// HandleCommand all use that as their test.
const OptionToggle* ToggleFor(int id) {
  for (const OptionToggle& toggle : kToggles) {
    if (toggle.command == id) return &toggle;
  }
  return nullptr;
}

// These range tests rely on each group's command ids being contiguous.
bool IsZoomCommand(int id) { return id >= kCmdZoom30 && id <= kCmdZoomReset; }
// A text-size id's offset from kCmdTextLargest is the stored index: kCmdTextLargest + 2 stores 2.
bool IsTextSizeCommand(int id) { return id >= kCmdTextLargest && id <= kCmdTextSmallest; }
// SetEncoding gets a 1-based number: kCmdEncodingGbk sends 1, the next id sends 2.
bool IsEncodingCommand(int id) { return id >= kCmdEncodingGbk && id <= kCmdEncodingUtf8; }

// Commands that act on the active tab and do nothing without one.
bool IsActiveTabCommand(int id) {
  switch (id) {
    case kCmdSavePage:
    case kCmdPagePicture:
    case kCmdPrint:
    case kCmdPrintPreview:
    case kCmdPageProperties:
    case kCmdEditPage:
    case kCmdCut:
    case kCmdCopy:
    case kCmdPaste:
    case kCmdSelectAll:
    case kCmdStop:
    case kCmdRefresh:
    case kCmdRefreshKey:
    case kCmdRefreshCompletely:
    case kCmdViewSource:
    case kCmdBack:
    case kCmdForward:
      return true;
    default:
      // Text-size ids are absent because they set one option for all pages and need no active tab.
      return IsZoomCommand(id) || IsEncodingCommand(id);
  }
}

QWebEnginePage::WebAction EditAction(int id) {
  switch (id) {
    case kCmdCut:
      return QWebEnginePage::Cut;
    case kCmdCopy:
      return QWebEnginePage::Copy;
    case kCmdPaste:
      return QWebEnginePage::Paste;
    default:
      // Reached only for kCmdSelectAll, since only the four edit ids call this.
      return QWebEnginePage::SelectAll;
  }
}

// png first; a type is offered only when this installation can write it.
FileTypeChoice PictureTypes() {
  // Queried on each call, so the offered types follow what the image writer supports at run time.
  const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
  const FileTypeChoice::Type kAll[] = {
      {QStringLiteral("PNG 图像"), {QStringLiteral("png")}, "png"},
      {QStringLiteral("BMP 图像"), {QStringLiteral("bmp")}, "bmp"},
      {QStringLiteral("GIF 图像"), {QStringLiteral("gif")}, "gif"},
      {QStringLiteral("JPEG 图像"), {QStringLiteral("jpg"), QStringLiteral("jpeg")}, "jpeg"},
  };
  QList<FileTypeChoice::Type> types;
  for (const FileTypeChoice::Type& type : kAll) {
    // Matched on the writer's format name; the JPEG row offers two extensions under one key.
    if (writable.contains(type.key)) types << type;
  }
  return FileTypeChoice(types);
}

const FileTypeChoice& PageSaveTypes() {
  // Built on first use and kept; the first row's key selects the complete save format.
  static const FileTypeChoice kTypes({
      {QStringLiteral("网页，全部"), {QStringLiteral("htm"), QStringLiteral("html")}, "complete"},
      {QStringLiteral("Web 档案，单个文件"), {QStringLiteral("mht"), QStringLiteral("mhtml")}, "mht"},
      {QStringLiteral("网页，仅 HTML"), {QStringLiteral("htm"), QStringLiteral("html")}, "html"},
  });
  return kTypes;
}

QWebEngineDownloadRequest::SavePageFormat SaveFormatFor(const QByteArray& key) {
  if (key == "mht") return QWebEngineDownloadRequest::MimeHtmlSaveFormat;
  if (key == "html") return QWebEngineDownloadRequest::SingleHtmlSaveFormat;
  return QWebEngineDownloadRequest::CompleteHtmlSaveFormat;
}

}  // namespace

PageCommands::PageCommands(TabHost& tabs, AppConfig& config, OfflineMode& offline, QWidget* dialog_parent)
    : QObject(dialog_parent),
      tabs_(tabs),
      config_(config),
      offline_(offline),
      dialog_parent_(dialog_parent),
      printer_(new PagePrinter(dialog_parent)) {}

PageCommands::~PageCommands() = default;

bool PageCommands::Handles(int id) const {
  // Global ids are listed after the range and table tests; any id not caught here is refused by
  // HandleCommand.
  return IsActiveTabCommand(id) || IsTextSizeCommand(id) || ToggleFor(id) != nullptr || id == kCmdOpenLocalFile ||
         id == kCmdPageSetup || id == kCmdWorkOffline || id == kCmdStopAll || id == kCmdRefreshAll;
}

CommandHandler::State PageCommands::StateOf(int id) const {
  State state;
  const BrowserView* view = tabs_.ActiveView();
  // Enabled is set only for active-tab commands; every other id keeps the State default.
  if (IsActiveTabCommand(id)) state.enabled = view != nullptr;
  // Back and forward then narrow that to what the view's history allows.
  if (id == kCmdBack) state.enabled = view && view->CanGoBack();
  if (id == kCmdForward) state.enabled = view && view->CanGoForward();
  if (const OptionToggle* toggle = ToggleFor(id)) state.checked = config_.*(toggle->field) != 0;
  // Checks exactly the item whose offset equals the stored index.
  if (IsTextSizeCommand(id)) state.checked = id - kCmdTextLargest == config_.text_size;
  if (id == kCmdWorkOffline) state.checked = offline_.IsOn();
  // The preset that matches the active page's zoom.
  if (view && id >= kCmdZoom30 && id <= kCmdZoom400) state.checked = page_zoom::ForCommand(id, 0) == view->Zoom();
  return state;
}

bool PageCommands::HandleCommand(int id) {
  if (!Handles(id)) return false;
  if (IsActiveTabCommand(id)) {
    // An active-tab command with no tab is still reported as handled, so it goes no further.
    if (BrowserView* view = tabs_.ActiveView()) HandleActiveCommand(id, *view);
    return true;
  }
  if (IsTextSizeCommand(id)) {
    SetTextSize(id - kCmdTextLargest);
    return true;
  }
  if (ToggleFor(id)) {
    ToggleOption(id);
    return true;
  }
  switch (id) {
    case kCmdOpenLocalFile:
      OpenLocalFile();
      break;
    case kCmdPageSetup:
      printer_->PageSetup();
      break;
    case kCmdWorkOffline:
      offline_.Toggle();
      break;
    case kCmdStopAll:
      ForEachView([](BrowserView& view) { view.Stop(); });
      break;
    case kCmdRefreshAll:
      ForEachView([](BrowserView& view) { view.Reload(false); });
      break;
  }
  return true;
}

void PageCommands::HandleActiveCommand(int id, BrowserView& view) {
  if (IsZoomCommand(id)) {
    view.ApplyZoomCommand(id);
    return;
  }
  if (IsEncodingCommand(id)) {
    view.SetEncoding(id - kCmdEncodingGbk + 1);
    return;
  }
  switch (id) {
    case kCmdBack:
      view.Back();
      break;
    case kCmdForward:
      view.Forward();
      break;
    case kCmdSavePage:
      SavePage(view);
      break;
    case kCmdPagePicture:
      SavePagePicture(view);
      break;
    case kCmdPrint:
      printer_->Print(view.EngineView());
      break;
    case kCmdPrintPreview:
      printer_->Preview(view.EngineView());
      break;
    case kCmdPageProperties:
      ShowProperties(view);
      break;
    case kCmdEditPage:
      EditPage(view);
      break;
    case kCmdCut:
    case kCmdCopy:
    case kCmdPaste:
    case kCmdSelectAll:
      // The edit commands act on the page's own selection or focused field through the engine's
      // standard actions.
      view.Page()->triggerAction(EditAction(id));
      break;
    case kCmdStop:
      view.Stop();
      break;
    case kCmdRefresh:
    case kCmdRefreshKey:
      // Both refresh ids do the same plain reload; only the complete refresh passes true.
      view.Reload(false);
      break;
    case kCmdRefreshCompletely:
      view.Reload(true);
      break;
    case kCmdViewSource:
      ViewSource(view);
      break;
  }
}

void PageCommands::ForEachView(const std::function<void(BrowserView&)>& action) {
  // Count is re-read on each pass; positions without a view are skipped.
  for (int position = 0; position < tabs_.Model().Count(); ++position) {
    if (BrowserView* view = tabs_.ViewAt(position)) action(*view);
  }
}

void PageCommands::ApplyPageSwitches() {
  // The switches are computed once from the config and given to every view.
  const BrowserView::PageSwitches switches = PageSwitchesOf(config_);
  ForEachView([&switches](BrowserView& view) { view.SetPageSwitches(switches); });
}

void PageCommands::ToggleOption(int id) {
  const OptionToggle* toggle = ToggleFor(id);
  int& value = config_.*(toggle->field);
  // Any non-zero value counts as on and becomes 0; zero becomes 1.
  value = value ? 0 : 1;
  WriteConfigInt(config_, kWebSet, QString::fromUtf16(toggle->key), value);
  ApplyPageSwitches();
}

void PageCommands::SetTextSize(int index) {
  config_.text_size = index;
  WriteConfigInt(config_, kWebSet, QStringLiteral("TextSize"), index);
  // The option is one for all pages, so every tab follows it.
  ApplyPageSwitches();
}

void PageCommands::OpenLocalFile() {
  const QString path = QFileDialog::getOpenFileName(dialog_parent_, QStringLiteral("打开"), QString(),
                                                    FileTypeChoice::DialogFilter(kLocalFileFilter));
  if (path.isEmpty()) return;
  // Shortcut files open the address inside them; every other chosen file opens as a file address
  // in the active tab.
  if (!UrlShortcutFile::IsShortcutPath(path)) {
    tabs_.NavigateActive(QUrl::fromLocalFile(path).toString());
    return;
  }
  const QString address = UrlShortcutFile::AddressIn(path);
  if (address.isEmpty()) {
    Warn(QStringLiteral("打开"), QStringLiteral("这个快捷方式里没有可以打开的网址。"));
    return;
  }
  tabs_.NavigateActive(address);
}

QString PageCommands::OfferedPath(const QString& title, const QString& fallback, const QString& suffix) const {
  // The configured default folder wins; the download folder is used only when none is set. With
  // folder F and suffix htm, this gives F/<safe title>.htm.
  const QString folder = config_.def_path.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)
                             : config_.def_path;
  return QDir(folder).filePath(FileSafeName(title, fallback) + u'.' + suffix);
}

std::optional<FileTypeChoice::Choice> PageCommands::AskSavePath(const QString& caption, const QString& title,
                                                                const QString& fallback, const QString& suffix,
                                                                const FileTypeChoice& types) const {
  QString selected;
  // The filter the user picked is read back, so Resolve can use it together with the path.
  const QString path = QFileDialog::getSaveFileName(dialog_parent_, caption, OfferedPath(title, fallback, suffix),
                                                    types.Filter(), &selected);
  return types.Resolve(path, selected);
}

void PageCommands::SavePage(BrowserView& view) {
  QPointer<BrowserView> target(&view);
  const std::optional<FileTypeChoice::Choice> choice =
      AskSavePath(QStringLiteral("保存网页"), view.Title(), QStringLiteral("网页"), QStringLiteral("htm"),
                  PageSaveTypes());
  // The dialog runs its own loop: the tab may be gone when it returns.
  if (!choice || !target) return;
  // The type key chosen in the dialog picks the engine's save format.
  target->Page()->save(choice->path, SaveFormatFor(choice->key));
}

void PageCommands::SavePagePicture(BrowserView& view) {
  QPointer<BrowserView> target(&view);
  const std::optional<FileTypeChoice::Choice> choice =
      AskSavePath(QStringLiteral("网页截图"), view.Title(), QStringLiteral("网页截图"), QStringLiteral("png"),
                  PictureTypes());
  if (!choice || !target) return;
  // The picture helper is parented to this object and removed with deleteLater once it reports, so
  // it outlives this call.
  auto* picture = new PagePicture(*target->EngineView(), this);
  // The choice is copied into the lambda, because the local optional is gone when Finished
  // arrives.
  connect(picture, &PagePicture::Finished, this, [this, picture, choice = *choice](const QImage& image) {
    picture->deleteLater();
    WritePicture(choice.path, choice.key, image);
  });
  picture->Start();
}

void PageCommands::WritePicture(const QString& path, const QByteArray& format, const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The image is encoded in memory first, so a file is written only when encoding worked. A null
  // image or any failed step gives one warning naming the path.
  const bool saved = !picture.isNull() && buffer.open(QIODevice::WriteOnly) &&
                     picture.save(&buffer, format.constData()) && WriteFileAtomically(path, bytes);
  if (!saved) Warn(QStringLiteral("网页截图"), QStringLiteral("网页截图没有保存成功：%1").arg(path));
}

void PageCommands::ShowProperties(BrowserView& view) {
  // Properties are gathered asynchronously; the dialog opens only if this object and the dialog
  // parent still exist when they arrive.
  PagePropertiesDialog::Gather(view.Page(), [self = QPointer<PageCommands>(this)](const PageFacts& facts) {
    if (!self || !self->dialog_parent_) return;
    PagePropertiesDialog dialog(facts, self->dialog_parent_);
    dialog.exec();
  });
}

void PageCommands::EditPage(BrowserView& view) {
  // The name is taken now, from the current title, before the asynchronous markup request.
  const QString name = FileSafeName(view.Title(), QStringLiteral("网页"));
  view.Page()->toHtml([self = QPointer<PageCommands>(this), name](const QString& html) {
    // No markup comes when the page went away first.
    if (!self || html.isEmpty()) return;
    // QTemporaryFile replaces the XXXXXX with unique characters, so repeated edits of one page do
    // not collide.
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(name + QStringLiteral("-XXXXXX.html")));
    // The editor reads the file after we are done with it.
    file.setAutoRemove(false);
    // The mark tells editors the encoding, whatever the page's own markup names.
    const bool written = file.open() && file.write("\xEF\xBB\xBF" + html.toUtf8()) > 0 && file.flush();
    // Closed before the editor is launched, so it opens a complete file.
    file.close();
    if (written && QDesktopServices::openUrl(QUrl::fromLocalFile(file.fileName()))) return;
    // Any failure, in writing or in launching, removes the file and shows the same warning.
    if (!file.fileName().isEmpty()) QFile::remove(file.fileName());
    self->Warn(QStringLiteral("编辑网页"), QStringLiteral("没有找到可以编辑网页的程序。"));
  });
}

void PageCommands::ViewSource(BrowserView& view) {
  // Uses the engine's own current address; a view with no address opens nothing.
  const QString address = view.EngineView()->url().toString();
  if (address.isEmpty()) return;
  // The source tab is placed right after the active tab.
  tabs_.OpenTab(tabs_.Model().ActivePosition() + 1, QStringLiteral("view-source:") + address, true);
}

void PageCommands::Warn(const QString& title, const QString& text) {
  QMessageBox::warning(dialog_parent_, title, text);
}
