#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Which pages a normal start (empty command line) opens, and where.
struct HomePageInputs {
  bool show_no_close = false;      // "ShowNoClose"
  QStringList pages_left_open;     // Recent.ini "CloseURL"
  int home_type = 3;               // "HomeType"
  QStringList home_pages;          // "HomePage" list
  QString start_page_address;      // "mnu:start" unless the update service replaced it
  bool show_recovery_page = false; // pages left by a crash and "ShowBreakView" on
};

struct PageToOpen {
  QString address;
  int position = 0;

  bool operator==(const PageToOpen&) const = default;
};

std::vector<PageToOpen> PlanHomePages(const HomePageInputs& inputs);

inline const QString kBlankPage = QStringLiteral("about:blank");
inline const QString kStartPage = QStringLiteral("mnu:start");
inline const QString kRecoveryPage = QStringLiteral("mnu:last");
