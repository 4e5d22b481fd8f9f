/*
 * Builds the search bar: an engine button whose pop-up menu is rebuilt each time it opens, the
 * keyword field, and a search button. The current engine is the config's search_index.
 * ChooseEngine writes that index and refreshes the button's icon, the tooltip and the field's
 * hint. Search reads the field, builds the result address for the current engine, records the
 * keyword through KeywordHistory, and emits OpenInNewTabRequested for the frame. The button and
 * Enter in the field both search with activate true on the search-bar channel.
 */
#include "browsing/XSearchBar.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include "app/AppConfig.h"
#include "app/ConfigStore.h"
#include "browsing/AddressBarText.h"
#include "browsing/EditFieldMenu.h"
#include "browsing/FieldBox.h"
#include "browsing/KeywordHistory.h"
#include "browsing/SearchAddress.h"
#include "browsing/SearchEngines.h"
#include "browsing/SearchResultTitle.h"
#include "browsing/PaintedPixmap.h"
#include "browsing/SiteIcon.h"
#include "browsing/TabIcons.h"
#include "browsing/XSearchEdit.h"

namespace {

constexpr int kIconSize = 16;
constexpr int kFieldHeight = 26;

// A magnifying glass.
QIcon SearchIcon(const Palette::Bars& colors) {
  return QIcon(PaintedPixmap(QSize(kIconSize, kIconSize), 2, [&colors](QPainter& painter) {
    // The glass is a 2-pixel ring 8 wide at (2.5, 2.5). The handle starts just outside the ring's
    // lower right and runs to (13.5, 13.5) with a round end.
    painter.setPen(QPen(colors.search_glyph, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(QRectF(2.5, 2.5, 8, 8));
    painter.drawLine(QPointF(9.8, 9.8), QPointF(13.5, 13.5));
  }));
}

}  // namespace

XSearchBar::XSearchBar(const BarServices& services, QWidget* parent)
    : QWidget(parent),
      services_(services),
      engine_button_(new QToolButton(this)),
      edit_(new XSearchEdit(services, this)),
      search_button_(new QToolButton(this)) {
  setObjectName(QStringLiteral("XSearchBar"));
  QWidget* box = NewFieldBox(QStringLiteral("SearchBox"), kFieldHeight, services.palette.bars, this);
  engine_button_->setParent(box);
  edit_->setParent(box);
  engine_button_->setAutoRaise(true);
  engine_button_->setFocusPolicy(Qt::NoFocus);
  engine_button_->setIconSize(QSize(kIconSize, kIconSize));
  // InstantPopup opens the menu on any click of the button instead of triggering an action.
  engine_button_->setPopupMode(QToolButton::InstantPopup);
  engine_button_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  engine_button_->setFixedHeight(kFieldHeight - 4);
  auto* box_layout = new QHBoxLayout(box);
  box_layout->setContentsMargins(1, 1, 4, 1);
  box_layout->setSpacing(2);
  box_layout->addWidget(engine_button_);
  box_layout->addWidget(edit_, 1);

  search_button_->setAutoRaise(true);
  search_button_->setFocusPolicy(Qt::NoFocus);
  search_button_->setIcon(SearchIcon(services.palette.bars));
  search_button_->setIconSize(QSize(kIconSize, kIconSize));
  search_button_->setToolTip(QStringLiteral("搜索"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(2);
  layout->addWidget(box, 1);
  layout->addWidget(search_button_);

  // The menu is filled afresh each time, so engines and icons are current.
  auto* menu = new QMenu(engine_button_);
  engine_button_->setMenu(menu);
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillEngineMenu(menu); });
  connect(search_button_, &QToolButton::clicked, this, [this] { Search(true, SearchAddress::kFromSearchBar); });
  connect(edit_, &XSearchEdit::SearchRequested, this, [this] { Search(true, SearchAddress::kFromSearchBar); });
  // Shows the configured engine before any choice is made.
  ShowCurrentEngine();
}

// Without a config the current index is 1.
int XSearchBar::CurrentIndex() const { return services_.config ? services_.config->search_index : 1; }

void XSearchBar::ShowCurrentEngine() {
  const SearchEngine engine = services_.engines ? services_.engines->At(CurrentIndex()) : SearchEngine{};
  const QIcon icon = site_icon::Load(services_.files_folder, engine.url_template);
  // When the engine's site icon cannot be loaded, icon 0 from TabIcons takes its place, as in the
  // menu.
  engine_button_->setIcon(icon.isNull() ? TabIcons(services_.palette.tab_strip).For(0) : icon);
  engine_button_->setToolTip(engine.name);
  edit_->SetHint(engine.name);
}

void XSearchBar::FillEngineMenu(QMenu* menu) {
  // The menu is cleared first because aboutToShow fills it again each time; without engines it
  // stays empty.
  menu->clear();
  if (!services_.engines) return;
  const QList<SearchEngine>& engines = services_.engines->List();
  // current is compared with the 1-based positions of the loop below to decide which entry is
  // checked.
  const int current = services_.engines->Position(CurrentIndex());
  const QIcon page_icon = TabIcons(services_.palette.tab_strip).For(0);
  // Positions count from 1, so with three engines the entries are 1, 2 and 3, reading engines[0]
  // to engines[2].
  for (int position = 1; position <= engines.size(); ++position) {
    const SearchEngine& engine = engines[position - 1];
    const QIcon icon = site_icon::Load(services_.files_folder, engine.url_template);
    QAction* action = EditFieldMenu::AddEntry(menu, position, engine.name);
    action->setIcon(icon.isNull() ? page_icon : icon);
    action->setCheckable(true);
    action->setChecked(position == current);
    // position is captured by value, so each entry chooses its own engine.
    connect(action, &QAction::triggered, this, [this, position] { ChooseEngine(position); });
  }
}

void XSearchBar::ChooseEngine(int position) {
  if (services_.config) {
    // The choice is kept in memory and written under "SearchSet", "Index"; without a config only
    // the display changes.
    services_.config->search_index = position;
    WriteConfigInt(*services_.config, QStringLiteral("SearchSet"), QStringLiteral("Index"), position);
  }
  ShowCurrentEngine();
  // A non-empty field searches at once; Search still returns quietly when the text yields no
  // keyword.
  if (!edit_->text().isEmpty()) Search(true, SearchAddress::kFromSearchBar);
}

void XSearchBar::SetKeyword(const QString& keyword) { edit_->SetKeyword(keyword); }

void XSearchBar::Search(bool activate, int channel) {
  // Control characters would break the stored keyword list's lines.
  const QString keyword = SearchAddress::KeywordOf(AddressBarText::Read(edit_->text()));
  // Nothing is recorded or opened for an empty keyword or an empty engine list.
  if (keyword.isEmpty() || !services_.engines || services_.engines->List().isEmpty()) return;
  const QString address = SearchAddress::ForEngine(*services_.engines, CurrentIndex(), keyword, channel);
  if (services_.recent) {
    // The keyword is recorded before the signal. The second argument is true only when a config
    // exists and its browser_trace is nonzero.
    KeywordHistory(*services_.recent).Record(keyword, services_.config && services_.config->browser_trace != 0);
  }
  emit OpenInNewTabRequested(address, activate);
}

void XSearchBar::SetActiveTitle(const QString& title) {
  const QString keyword = SearchResultTitle::KeywordsOf(title);
  // Titles that yield no keyword leave the field as it is.
  if (!keyword.isEmpty()) SetKeyword(keyword);
}
