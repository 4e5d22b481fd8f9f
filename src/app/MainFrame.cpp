#include "app/MainFrame.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppConfig.h"
#include "app/CloseFrameDialog.h"
#include "app/RegistryKeys.h"
#include "browsing/HungTabWatchdog.h"
#include "platform/Registry.h"
#include "browsing/BrowserView.h"
#include "browsing/InternalPages.h"
#include "browsing/TabHost.h"
#include "browsing/XTabBar.h"

namespace {

QToolButton* NavigationButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& tip) {
  auto* button = new QToolButton(parent);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setToolTip(tip);
  button->setAutoRaise(true);
  return button;
}

}  // namespace

MainFrame::MainFrame(AppConfig& config, QWebEngineProfile* profile, QWidget* parent)
    : QMainWindow(parent), config_(config), tabs_(new TabHost(config, profile, this)) {
  setObjectName(QStringLiteral("VelloBR_FRAME"));
  UpdateCaption(QString());

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(BuildNavigationRow());
  layout->addWidget(tabs_->Bar());
  layout->addWidget(tabs_->HostView(), 1);
  setCentralWidget(central);

  status_ = new QLabel(this);
  progress_ = new QLabel(this);
  statusBar()->addWidget(status_, 1);
  statusBar()->addPermanentWidget(progress_);

  StartHungTabWatchdogWhenAsked();
  connect(tabs_, &TabHost::ActiveViewChanged, this, &MainFrame::OnActiveViewChanged);
  connect(tabs_, &TabHost::ActiveAddressChanged, address_, &QLineEdit::setText);
  connect(tabs_, &TabHost::ActiveTitleChanged, this, &MainFrame::UpdateCaption);
  connect(tabs_, &TabHost::ActiveStatusTextChanged, status_, &QLabel::setText);
  connect(tabs_, &TabHost::ActiveHistoryChanged, this, &MainFrame::UpdateNavigationButtons);
  connect(tabs_, &TabHost::ActiveProgressChanged, this, [this](int percent) {
    progress_->setText(percent >= 100 ? QString() : QStringLiteral("%1%").arg(percent));
    UpdateNavigationButtons();
  });
}

QWidget* MainFrame::BuildNavigationRow() {
  auto* row = new QWidget(this);
  back_ = NavigationButton(row, QStyle::SP_ArrowBack, QStringLiteral("后退"));
  forward_ = NavigationButton(row, QStyle::SP_ArrowForward, QStringLiteral("前进"));
  reload_ = NavigationButton(row, QStyle::SP_BrowserReload, QStringLiteral("刷新"));
  address_ = new QLineEdit(row);
  address_->setObjectName(QStringLiteral("AddressEdit"));
  address_->setPlaceholderText(QStringLiteral("输入网址"));

  connect(back_, &QToolButton::clicked, this, [this] {
    if (BrowserView* view = tabs_->ActiveView()) view->Back();
  });
  connect(forward_, &QToolButton::clicked, this, [this] {
    if (BrowserView* view = tabs_->ActiveView()) view->Forward();
  });
  connect(reload_, &QToolButton::clicked, this, [this] {
    BrowserView* view = tabs_->ActiveView();
    if (!view) return;
    if (view->LoadingState() == TabModel::Loading::kNone) view->Reload(false);
    else view->Stop();
  });
  connect(address_, &QLineEdit::returnPressed, this, [this] {
    const QString text = address_->text().trimmed();
    if (!text.isEmpty()) tabs_->NavigateActive(text);
  });

  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(back_);
  layout->addWidget(forward_);
  layout->addWidget(reload_);
  layout->addWidget(address_, 1);
  return row;
}

void MainFrame::StartHungTabWatchdogWhenAsked() {
  // Any value named "DefLock", of any type, turns the watchdog on.
  const QStringList values =
      platform::Registry::Current().ValueNames(platform::RegistryHive::kCurrentUser, registry_keys::kVellobr);
  if (!values.contains(QStringLiteral("DefLock"), Qt::CaseInsensitive)) return;
  auto* watchdog = new HungTabWatchdog(*tabs_, this);
  connect(watchdog, &HungTabWatchdog::TabClosed, this, [this] {
    QMessageBox::critical(this, QStringLiteral("Vello"), QStringLiteral("抱歉，一个页面因为长时间无响应已被关闭。"));
  });
  watchdog->Start();
}

void MainFrame::OpenAddress(const QString& address) { tabs_->OpenTabRightOfActive(address); }

void MainFrame::BringForward() {
  if (isMinimized()) showNormal();
  else show();
  raise();
  activateWindow();
}

void MainFrame::closeEvent(QCloseEvent* event) {
  if (!ConfirmFrameClose(this, tabs_->Model().Count(), config_.tip_close)) {
    event->ignore();
    return;
  }
  event->accept();
}

void MainFrame::OnActiveViewChanged(BrowserView* view) {
  status_->clear();
  progress_->clear();
  if (view) {
    connect(view, &BrowserView::LoadingChanged, this, &MainFrame::UpdateNavigationButtons, Qt::UniqueConnection);
  }
  UpdateNavigationButtons();
}

void MainFrame::UpdateNavigationButtons() {
  BrowserView* view = tabs_->ActiveView();
  back_->setEnabled(view && view->CanGoBack());
  forward_->setEnabled(view && view->CanGoForward());
  const bool loading = view && view->LoadingState() != TabModel::Loading::kNone;
  reload_->setIcon(style()->standardIcon(loading ? QStyle::SP_BrowserStop : QStyle::SP_BrowserReload));
  reload_->setToolTip(loading ? QStringLiteral("停止") : QStringLiteral("刷新"));
}

void MainFrame::UpdateCaption(const QString& title) {
  const QString shown = title == internal_pages::kAboutBlank ? QStringLiteral("空白页") : title;
  setWindowTitle(shown.isEmpty() ? QStringLiteral("Vello") : shown + QStringLiteral(" - Vello"));
}
