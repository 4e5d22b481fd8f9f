/*
 * Runs the process from start to exit in a fixed order: folders and fault log, the crash scan, the
 * command line, system verbs, a pending update, hand-over to a running frame, options, and then
 * the frame and its message loop. Each early return ends with exit code 0 without showing a frame.
 * RunFrame builds the profile, session, frame and features, opens the first pages before the frame
 * shows, and after the loop tears them down so pages go before their profile. Options are saved
 * after RunFrame returns, so the rectangle from SaveFrameRectangle is written too.
 */
#include "app/Startup.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QWebEngineProfile>

#include "app/AppFolders.h"
#include "app/ConfigStore.h"
#include "app/HandOver.h"
#include "app/HomePagePlan.h"
#include "app/FrameFeatures.h"
#include "app/MainFrame.h"
#include "app/RecoveryPage.h"
#include "app/RegistryKeys.h"
#include "app/UpdateVersion.h"
#include "browsing/BrowserProfile.h"
#include "browsing/FirstLoadReport.h"
#include "browsing/OfflineMode.h"
#include "browsing/TabHost.h"
#include "common/FaultLog.h"
#include "favorites/SyncChannel.h"
#include "favorites/SyncChannelRelay.h"
#include "platform/OsVersion.h"
#include "platform/Registry.h"
#include "platform/TerminationSignals.h"

namespace {

using Hive = platform::RegistryHive;

const QString kUpdaterName = QStringLiteral("Vello_update.exe");

// A missing value reads as an empty string; the result is cut to 260 characters.
QString ReadVelloValue(const QString& name) {
  return platform::Registry::Current()
      .ReadString(Hive::kCurrentUser, registry_keys::kVellobr, name)
      .value_or(QString())
      .left(260);
}

QRect WorkArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen, a fixed 1024 by 768 area is used.
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

Startup::Startup(StartupServices services) : services_(services) {}

Startup::~Startup() = default;

int Startup::Run() {
  AppFolders::Initialize(QCoreApplication::applicationDirPath());
  SetFaultLogFolder(AppFolders::FilesFolder());
  // The scan runs before the command line is read, so it happens even in runs that end at once
  // with a system verb or a hand-over.
  const int unclosed_pages = services_.recovery->ScanUnclosedPages();

  const CommandLine line = CommandLine::FromArguments(QCoreApplication::arguments());
  if (line.IsSystemVerb()) {
    HandleSystemVerb(line);
    return 0;
  }

  SyncChannel& channel = SyncChannel::Instance();
  // An update is considered only in the first process started without arguments; the run ends once
  // the updater has started.
  if (channel.IsFirstProcess() && line.kind == CommandLine::Kind::kEmpty && RunPendingUpdate()) return 0;

  if (line.kind == CommandLine::Kind::kAddress) {
    // The address hand-over is tried before options load. If the notice fails, this process opens
    // the address itself.
    if (const std::optional<qint64> frame = handover::FindRunningFrame()) {
      if (HandOverTo(*frame, line.address)) return 0;
    }
  }

  LoadOptions();
  // This second hand-over needs single_process from the options, so it comes after LoadOptions.
  // Its empty address only brings the running frame forward.
  if (config_.single_process && line.kind == CommandLine::Kind::kEmpty) {
    if (const std::optional<qint64> frame = handover::FindRunningFrame()) {
      if (HandOverTo(*frame, QString())) return 0;
    }
  }

  services_.network_favorites->Start();
  const int result = RunFrame(line, unclosed_pages);

  // Saved after the loop, so the rectangle stored by SaveFrameRectangle and changes made during
  // the run are kept.
  SaveConfig(config_);
  services_.network_favorites->Stop();
  handover::UnregisterFrame();
  return result;
}

void Startup::HandleSystemVerb(const CommandLine& line) {
  DefaultBrowserService& browser = *services_.default_browser;
  switch (line.kind) {
    case CommandLine::Kind::kBind:
      services_.usage_reports->SendBindReport(line.bind_id);
      break;
    case CommandLine::Kind::kSetDefVelloBro:
      browser.Register(0);
      break;
    case CommandLine::Kind::kSetDefBro:
      browser.SetOwnAssociations();
      break;
    case CommandLine::Kind::kSetDefIEBro:
      services_.usage_reports->CopyInstallChannel();
      // An unregistered browser gets nothing more. Otherwise Vista and later restore the system
      // associations, and older systems register with mode 1.
      if (!browser.IsRegisteredBrowser()) break;
      if (platform::IsVistaOrLater()) browser.RestoreSystemAssociations();
      else browser.Register(1);
      break;
    default:
      break;
  }
}

bool Startup::RunPendingUpdate() {
  const QString updater = AppFolders::FilesPath(kUpdaterName);
  if (IsUpdateNewer(ReadVelloValue(QStringLiteral("UpdateVer")), ReadVelloValue(QStringLiteral("Version"))) &&
      QFile::exists(updater)) {
    // True only when the updater started; a failed start is logged and the frame runs normally.
    if (QProcess::startDetached(updater, {})) {
      services_.usage_reports->SendUpdateReport();
      return true;
    }
    LogFault(QStringLiteral("cannot start the updater %1").arg(updater));
    return false;
  }
  // When the update is not newer, a leftover updater file is removed.
  if (QFile::exists(updater)) QFile::remove(updater);
  return false;
}

bool Startup::HandOverTo(qint64 frame_id, const QString& address) {
  // The record goes first: the notice tells the frame to read it.
  handover::WritePendingOpen(frame_id, address);
  // The hand-over counts as done only if the notice was sent.
  return SyncChannel::Instance().SendStartupNotice();
}

void Startup::LoadOptions() {
  const QRect work_area = WorkArea();
  LoadConfig(config_, {AppFolders::FilesPath(QStringLiteral("cfg.ini")), AppFolders::ProgramPath(QStringLiteral("setting.ini"))},
             {work_area.size(), DefaultDownloadFolder(), {}});
  // A missing local favorites file is filled in the background.
  if (!QFile::exists(AppFolders::FilesPath(QStringLiteral("LocalFav.xml"))))
    services_.initial_favorites->CreateInBackground();
  services_.usage_reports->StartInstallBookkeeping();
}

int Startup::RunFrame(const CommandLine& line, int unclosed_pages) {
  bool show_recovery_page = false;
  if (line.kind == CommandLine::Kind::kEmpty) {
    // The default-browser hint shows only when no unclosed pages were found.
    if (unclosed_pages < 1 && config_.hint_def_browser && !services_.default_browser->IsRegisteredBrowser())
      services_.default_browser->ShowHint();
    // The recovery page needs found pages and show_break_view, and only runs without a command
    // line.
    show_recovery_page = unclosed_pages > 0 && config_.show_break_view;
  }

  // Private browsing from the start keeps even the engine's cookies and cache off the disk.
  profile_ = CreateBrowserProfile(AppFolders::FilesFolder(), AppFolders::ProgramPath(QStringLiteral("html")), nullptr,
                                  config_.browser_trace ? ProfileStorage::kInMemory : ProfileStorage::kOnDisk);
  session_ = std::make_unique<BrowsingSession>(config_, AppFolders::FilesFolder());
  // Lives as long as the profile it watches.
  auto* offline = new OfflineMode(profile_, platform::Registry::Current(), profile_);
  frame_ = std::make_unique<MainFrame>(config_, profile_);
  ReportFirstLoadsWhenAsked(frame_->Tabs());
  features_ = std::make_unique<FrameFeatures>(*frame_, *session_, *offline);
  // Owned by the frame through its QObject parent; no pointer is kept.
  new RecoveryPage(frame_->Tabs(), config_, services_.recovery->UnclosedPages(), frame_.get());
  // The pages go in before the frame shows: the first page view changes the
  // kind of the frame's native window, and a shown window would be made again
  // without its size and maximised state.
  OpenFirstPages(line, show_recovery_page);
  frame_->ShowFirstTime(QRect(config_.x, config_.y, config_.cx, config_.cy), WorkArea());
  if (config_.full_screen) frame_->SetFullScreen(true);

  handover::RegisterFrame();
  ListenForHandOvers();
  // Asked to end by the system: no question, the same exit as after the last window.
  platform::QuitOnTerminationSignals(frame_.get(), [] { QApplication::exit(0); });
  cpu_sampler_.Start();
  // Blocks until the application exits; everything after it is the exit path.
  const int result = QApplication::exec();
  cpu_sampler_.Stop();
  SaveFrameRectangle();
  // Addresses are read while the frame and its tabs still exist.
  session_->Records().FrameClosing(frame_->Tabs().Addresses(), services_.usage_reports->StartPageAddress());
  // Pages go before their profile.
  features_.reset();
  frame_.reset();
  session_.reset();
  delete profile_;
  profile_ = nullptr;
  return result;
}

void Startup::OpenFirstPages(const CommandLine& line, bool show_recovery_page) {
  TabHost& tabs = frame_->Tabs();
  if (line.kind != CommandLine::Kind::kEmpty) {
    if (!line.address.isEmpty()) tabs.OpenTab(0, line.address, true);
  } else {
    OpenHomePages(show_recovery_page);
  }
  // If nothing opened, for example an empty address argument or an empty plan, a start page tab
  // opens, so the frame never shows without tabs.
  if (tabs.Model().Count() == 0) tabs.OpenTab(0, kStartPage, true);
}

void Startup::OpenHomePages(bool show_recovery_page) {
  HomePageInputs inputs;
  inputs.show_no_close = config_.show_no_close;
  if (config_.show_no_close) inputs.pages_left_open = services_.recovery->PagesLeftOpenAtExit();
  inputs.home_type = config_.home_type;
  inputs.home_pages = config_.home_pages;
  inputs.start_page_address = services_.usage_reports->StartPageAddress();
  inputs.show_recovery_page = show_recovery_page;
  const std::vector<PageToOpen> pages = PlanHomePages(inputs);
  // With three planned pages, the first two open inactive and the third opens active.
  for (size_t i = 0; i < pages.size(); ++i) {
    // Only the tab left active is shown; the others load behind it.
    frame_->Tabs().OpenTab(pages[i].position, pages[i].address, i + 1 == pages.size());
  }
}

void Startup::ListenForHandOvers() {
  auto* relay = new SyncChannelRelay(SyncChannel::Instance(), frame_.get());
  QObject::connect(relay, &SyncChannelRelay::MessageReceived, frame_.get(),
                   [frame = frame_.get()](SyncMessageKind kind, int number, const QString&) {
                     // Only the startup notice action is handled; other messages are ignored.
                     if (kind != SyncMessageKind::kAction || number != SyncChannel::kStartupNoticeAction) return;
                     // With no pending record for this frame's id, the notice was not meant for
                     // it, and the frame is not brought forward.
                     const std::optional<QString> address = handover::TakePendingOpen(handover::OwnFrameId());
                     if (!address) return;
                     frame->BringForward();
                     // An empty address only brings the frame forward, as in the single-process
                     // hand-over.
                     if (!address->isEmpty()) frame->OpenAddress(*address);
                   });
}

void Startup::SaveFrameRectangle() {
  // The values stored into config_ are the ones Run saves after RunFrame returns.
  const QRect rect = frame_->RectangleToSave(WorkArea());
  config_.x = rect.x();
  config_.y = rect.y();
  config_.cx = rect.width();
  config_.cy = rect.height();
}
