/*
 * Builds the address bar and turns its clicks and command ids into signals for the frame. Each
 * button goes through HandleCommand, so a click and its command id act the same. Go reads the
 * field's text through AddressBarText::Read and passes it to AddressFixup::Go. Open then turns the
 * resulting Decision into a search, a navigation or a new tab. The frame drives the bar back
 * through SetAddress, which forwards to the field and loads the site icon, and through SetLoading,
 * which flips the refresh/stop button.
 */
#include "browsing/XAddrBar.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolButton>

#include "app/AppConfig.h"
#include "browsing/FieldBox.h"
#include "browsing/PaintedPixmap.h"
#include "browsing/SiteIcon.h"
#include "browsing/XAddressEdit.h"
#include "browsing/XWndHistory.h"
#include "commands/Commands.h"

namespace {

constexpr int kIconSize = 16;
constexpr int kFieldHeight = 26;

// A right arrow in a green disc.
QIcon GoIcon(const Palette::Bars& colors) {
  return QIcon(PaintedPixmap(QSize(kIconSize, kIconSize), 2, [&colors](QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.go_button);
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QPainterPath arrow;
    // The shaft runs from x 4 to 8 between y 7 and 9. The head runs from (8, 4.5) to the tip at
    // (12, 8), centred on the disc's middle row.
    arrow.moveTo(4, 7);
    arrow.lineTo(8, 7);
    arrow.lineTo(8, 4.5);
    arrow.lineTo(12, 8);
    arrow.lineTo(8, 11.5);
    arrow.lineTo(8, 9);
    arrow.lineTo(4, 9);
    arrow.closeSubpath();
    painter.setBrush(colors.go_arrow);
    painter.drawPath(arrow);
  }));
}

// Shared setup for the bar's buttons: flat until hovered, 16-pixel icons, and no keyboard focus,
// so clicking one leaves the focus where it was.
QToolButton* BarButton(QWidget* parent, const QString& tip) {
  auto* button = new QToolButton(parent);
  button->setAutoRaise(true);
  button->setToolTip(tip);
  button->setFocusPolicy(Qt::NoFocus);
  button->setIconSize(QSize(kIconSize, kIconSize));
  return button;
}

}  // namespace

XAddrBar::XAddrBar(const BarServices& services, QWidget* parent)
    : QWidget(parent),
      services_(services),
      site_icon_(new QLabel(this)),
      edit_(new XAddressEdit(services, this)),
      drop_down_button_(BarButton(this, QStringLiteral("输入过的网址"))),
      refresh_stop_(BarButton(this, QString())),
      go_(BarButton(this, QStringLiteral("转到"))) {
  setObjectName(QStringLiteral("XAddrBar"));
  // The field, its icon and its arrow sit in one white box.
  QWidget* box = NewFieldBox(QStringLiteral("AddressBox"), kFieldHeight, services.palette.bars, this);
  // The widgets were created with the bar as parent; moving them into the box lets the box's
  // layout place them.
  site_icon_->setParent(box);
  edit_->setParent(box);
  drop_down_button_->setParent(box);
  site_icon_->setFixedSize(kIconSize, kIconSize);
  drop_down_button_->setArrowType(Qt::DownArrow);
  // 22 pixels high, 4 less than the field height, so the arrow fits inside the box's 1-pixel top
  // and bottom margins.
  drop_down_button_->setFixedSize(18, kFieldHeight - 4);
  auto* box_layout = new QHBoxLayout(box);
  box_layout->setContentsMargins(5, 1, 1, 1);
  box_layout->setSpacing(4);
  box_layout->addWidget(site_icon_);
  box_layout->addWidget(edit_, 1);
  box_layout->addWidget(drop_down_button_);

  go_->setIcon(GoIcon(services.palette.bars));
  go_->setText(QStringLiteral("转到"));
  go_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(2);
  layout->addWidget(box, 1);
  layout->addWidget(refresh_stop_);
  layout->addWidget(go_);
  // Gives the refresh/stop button the icon and tooltip that its empty-tip construction left out.
  SetLoading(false);

  connect(drop_down_button_, &QToolButton::clicked, this, [this] { HandleCommand(kCmdTypedAddresses); });
  connect(refresh_stop_, &QToolButton::clicked, this, [this] { HandleCommand(kCmdRefreshOrStop); });
  connect(go_, &QToolButton::clicked, this, [this] { HandleCommand(kCmdAddressGo); });
  // Plain Enter in the field goes to Go without Ctrl. Enter with Ctrl or Shift is decided by the
  // field itself and arrives through OpenRequested.
  connect(edit_, &XAddressEdit::GoRequested, this, [this] { Go(false); });
  connect(edit_, &XAddressEdit::OpenRequested, this, &XAddrBar::Open);
}

bool XAddrBar::Handles(int id) const {
  return id == kCmdAddressGo || id == kCmdTypedAddresses || id == kCmdRefreshOrStop || id == kCmdAddressList ||
         id == kCmdFocusAddress;
}

bool XAddrBar::HandleCommand(int id) {
  switch (id) {
    case kCmdAddressGo:
      // Ctrl is read from the keyboard at the moment the command runs, so a click on Go with Ctrl
      // held opens the Ctrl form of the text.
      Go(QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
      return true;
    case kCmdTypedAddresses:
    // Both ids call ShowTypedList, which toggles the list: a second press hides it.
    case kCmdAddressList:
      ShowTypedList();
      return true;
    case kCmdRefreshOrStop:
      // loading_ is the last value given to SetLoading, so the button stops while a page loads and
      // refreshes otherwise.
      if (loading_) {
        emit StopRequested();
      } else {
        emit RefreshRequested();
      }
      return true;
    case kCmdFocusAddress:
      FocusAddress();
      return true;
    default:
      return false;
  }
}

void XAddrBar::SetAddress(const QString& address, bool focus, bool select) {
  edit_->SetAddress(address, focus, select);
  // An empty address leaves the icon from the previous address in place.
  if (!address.isEmpty()) ShowSiteIcon(address);
}

void XAddrBar::ShowSiteIcon(const QString& address) {
  const QIcon icon = site_icon::Load(services_.files_folder, address);
  has_site_icon_ = !icon.isNull();
  // A missing icon clears the label with an empty pixmap and sets has_site_icon_ false for
  // HasSiteIcon.
  site_icon_->setPixmap(has_site_icon_ ? icon.pixmap(kIconSize, kIconSize) : QPixmap());
}

void XAddrBar::FocusAddress() { edit_->FocusAndSelectAll(); }

void XAddrBar::ShowTypedList() { edit_->ToggleTypedList(); }

void XAddrBar::SetLoading(bool loading) {
  loading_ = loading;
  refresh_stop_->setIcon(style()->standardIcon(loading ? QStyle::SP_BrowserStop : QStyle::SP_BrowserReload));
  refresh_stop_->setToolTip(loading ? QStringLiteral("停止") : QStringLiteral("刷新"));
}

void XAddrBar::Go(bool ctrl) {
  // Focus goes to the page before opening. XAddressEdit::SetAddress ignores new addresses while
  // the focused field holds an edit, so a field that kept the focus would keep the typed text.
  emit FocusPageRequested();
  Open(AddressFixup::Go(AddressBarText::Read(edit_->text()), ctrl));
}

void XAddrBar::OpenText(const QString& text) { Open(AddressFixup::Go(AddressBarText::Read(text), false)); }

void XAddrBar::Open(const AddressFixup::Decision& decision) {
  switch (decision.action) {
    // kNothing, for example from text that asks for nothing, leaves everything as it is.
    case AddressFixup::Decision::Action::kNothing:
      return;
    case AddressFixup::Decision::Action::kSearch:
      emit SearchRequested(decision.text);
      return;
    case AddressFixup::Decision::Action::kNavigate:
      // Without a config, or with address_new_page at 0, the address opens in the current tab.
      if (services_.config && services_.config->address_new_page != 0) {
        emit OpenInNewTabRequested(decision.text);
      } else {
        emit NavigateRequested(decision.text);
      }
      return;
  }
}
