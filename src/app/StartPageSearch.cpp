/*
 * Reacts only to clicks on the start page's search button. It reads the text box's value
 * asynchronously and passes the text to open_text_.
 */
#include "app/StartPageSearch.h"

#include "browsing/BrowserView.h"
#include "browsing/InternalPages.h"
#include "browsing/TabHost.h"

StartPageSearch::StartPageSearch(TabHost& tabs, OpenText open_text, QObject* parent)
    : QObject(parent), tabs_(tabs), open_text_(std::move(open_text)) {
  connect(&tabs_, &TabHost::InternalPageClicked, this, &StartPageSearch::OnClicked);
}

void StartPageSearch::OnClicked(int tab_id, const QString& page_name, const QString& element_id) {
  if (element_id != kButtonId || page_name != internal_pages::NameOf(internal_pages::kStart)) return;
  BrowserView* view = tabs_.ViewOf(tab_id);
  if (!view) return;
  view->ReadElementValue(kTextId, [this](const QString& text) { open_text_(text); });
}
