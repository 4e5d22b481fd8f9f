/*
 * Builds a horizontal strip of auto-raised tool buttons, placed left to right in the order
 * AddButton is called: back, forward, refresh, home, new tab, then the closed-pages split button.
 * The owner sets button state through SetHistory and SetLoading and listens to the signals. The
 * constructor calls both setters once, so back and forward start disabled and refresh starts as
 * reload. The closed-pages menu starts empty: receivers fill it on ClosedPagesMenuShowing and get
 * the chosen action's data back as an int.
 */
#include "app/MainToolBar.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

MainToolBar::MainToolBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MainToolBar"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 1, 2, 1);
  layout->setSpacing(0);

  back_ = AddButton(QStringLiteral("BackButton"), QStringLiteral("后退"));
  back_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
  forward_ = AddButton(QStringLiteral("ForwardButton"), QStringLiteral("前进"));
  forward_->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
  // No icon or tooltip is set here: SetLoading at the end of the constructor sets both.
  refresh_ = AddButton(QStringLiteral("RefreshButton"), QString());
  QToolButton* home = AddButton(QStringLiteral("HomeButton"), QStringLiteral("主页"));
  home->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
  QToolButton* new_tab = AddButton(QStringLiteral("NewTabButton"), QStringLiteral("新建标签"));
  new_tab->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
  AddClosedPagesButton();
  // Must run after back_ and forward_ exist; both stay disabled until the owner reports history.
  SetHistory(false, false);
  SetLoading(false);

  connect(back_, &QToolButton::clicked, this, &MainToolBar::BackClicked);
  connect(forward_, &QToolButton::clicked, this, &MainToolBar::ForwardClicked);
  // One button serves both roles: loading_ read at click time picks StopClicked or RefreshClicked.
  connect(refresh_, &QToolButton::clicked, this, [this] {
    if (loading_) emit StopClicked();
    else emit RefreshClicked();
  });
  connect(home, &QToolButton::clicked, this, &MainToolBar::HomeClicked);
  connect(new_tab, &QToolButton::clicked, this, &MainToolBar::NewTabClicked);
}

void MainToolBar::AddClosedPagesButton() {
  QToolButton* closed = AddButton(QStringLiteral("ClosedPagesButton"), QStringLiteral("恢复上次关闭的网页"));
  // The reload icon is drawn at 16 pixels and mirrored horizontally by the scale of -1 on x.
  closed->setIcon(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(16).transformed(QTransform().scale(-1, 1)));
  auto* menu = new QMenu(closed);
  closed->setMenu(menu);
  // MenuButtonPopup splits the button: its face emits clicked, which reopens the newest page, and
  // its arrow pops up the menu.
  closed->setPopupMode(QToolButton::MenuButtonPopup);
  connect(closed, &QToolButton::clicked, this, &MainToolBar::ReopenClosedClicked);
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { emit ClosedPagesMenuShowing(menu); });
  // Each action's data is read as an int; an action whose data was never set yields 0, since
  // QVariant::toInt returns 0 for an empty value.
  connect(menu, &QMenu::triggered, this, [this](QAction* action) { emit ClosedPagesMenuChosen(action->data().toInt()); });
}

QToolButton* MainToolBar::AddButton(const QString& name, const QString& tip) {
  auto* button = new QToolButton(this);
  button->setObjectName(name);
  button->setToolTip(tip);
  button->setAutoRaise(true);
  // layout() is the QHBoxLayout made in the constructor, so the order of AddButton calls is the
  // order on screen.
  layout()->addWidget(button);
  return button;
}

void MainToolBar::SetHistory(bool can_go_back, bool can_go_forward) {
  back_->setEnabled(can_go_back);
  forward_->setEnabled(can_go_forward);
}

void MainToolBar::SetLoading(bool loading) {
  loading_ = loading;
  refresh_->setIcon(style()->standardIcon(loading ? QStyle::SP_BrowserStop : QStyle::SP_BrowserReload));
  refresh_->setToolTip(loading ? QStringLiteral("停止") : QStringLiteral("刷新"));
}
