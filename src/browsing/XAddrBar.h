#pragma once

#include <QWidget>

#include "browsing/AddressFixup.h"
#include "browsing/BarServices.h"
#include "commands/CommandHandler.h"

class QLabel;
class QToolButton;
class XAddressEdit;

// The address bar: the site icon, the address field with its drop-down
// arrow, the refresh/stop button and Go. It decides what the field's text
// asks for and hands it to the frame as signals; the frame tells it the
// active tab's address and load state.
class XAddrBar : public QWidget, public CommandHandler {
  Q_OBJECT

 public:
  explicit XAddrBar(const BarServices& services, QWidget* parent = nullptr);

  XAddressEdit* Edit() const { return edit_; }
  QToolButton* RefreshStopButton() const { return refresh_stop_; }
  QToolButton* DropDownButton() const { return drop_down_button_; }
  bool HasSiteIcon() const { return has_site_icon_; }

  // Go (170), the drop-down arrow (169), refresh/stop (154), the typed
  // addresses key (F4) and the address key (Alt+D).
  bool HandleCommand(int id) override;
  bool Handles(int id) const override;

 public slots:
  // The active tab's address: shown as the field shows addresses, its site
  // icon loaded; the list is hidden.
  void SetAddress(const QString& address, bool focus = false, bool select = false);
  void FocusAddress();
  void ShowTypedList();
  // The active tab started or stopped loading.
  void SetLoading(bool loading);
  // Reads the field and opens it; `ctrl` makes "abc" "http://www.abc.com".
  void Go(bool ctrl);
  // Opens text typed elsewhere (the start page's box) as Go opens the field's.
  void OpenText(const QString& text);

 signals:
  // Open in the active tab, or in a new tab when there is none.
  void NavigateRequested(const QString& address);
  // Open in a new tab right of the active one, activated ("AddressNewPage").
  void OpenInNewTabRequested(const QString& address);
  // Search these keywords with the search bar, channel 1.
  void SearchRequested(const QString& keywords);
  // The keyboard focus goes to the active tab's page.
  void FocusPageRequested();
  void RefreshRequested();
  void StopRequested();

 private:
  void Open(const AddressFixup::Decision& decision);
  void ShowSiteIcon(const QString& address);

  BarServices services_;
  QLabel* site_icon_;
  XAddressEdit* edit_;
  QToolButton* drop_down_button_;
  QToolButton* refresh_stop_;
  QToolButton* go_;
  bool loading_ = false;
  bool has_site_icon_ = false;
};
