/*
 * Describes the frame's menu bar as data. Build returns each top-level menu with its title, the
 * command that opens it and a tree of entries, and Menus builds that list once on first use and
 * returns the same instance afterwards. Commands walks every tree and collects the identifiers of
 * command entries, so separators and submenu headings add nothing. The helpers fix an entry's kind
 * and whether it shows a check mark.
 */
#include "app/FrameMenus.h"

#include "commands/Commands.h"

namespace frame_menus {
namespace {

// The labels are UTF-8 literals, so they are read with fromUtf8; Item and Check differ only in the
// check-mark field.
MenuEntry Item(int id, const char* text) { return {MenuEntry::Kind::kCommand, id, QString::fromUtf8(text), false, {}}; }
MenuEntry Check(int id, const char* text) { return {MenuEntry::Kind::kCommand, id, QString::fromUtf8(text), true, {}}; }
// Separators carry no id, text or check mark.
MenuEntry Separator() { return {MenuEntry::Kind::kSeparator, 0, {}, false, {}}; }
// A submenu entry has no command of its own, only the children shown under it.
MenuEntry Submenu(const char* text, QList<MenuEntry> children) {
  return {MenuEntry::Kind::kSubmenu, 0, QString::fromUtf8(text), false, std::move(children)};
}

// The text-size and zoom entries count up from kCmdTextLargest and kCmdZoom30, so those commands
// must keep consecutive identifiers for each label to reach its own command.
QList<MenuDefinition> Build() {
  // Each opener identifier here lies in the range from kCmdOpenFileMenu to kCmdOpenHelpMenu that
  // FrameCommands::Handles accepts.
  return {
      {QStringLiteral("文件(&F)"),
       kCmdOpenFileMenu,
       {Item(kCmdNewTab, "新建标签(&T)"), Item(kCmdOpenBlankTab, "新建空白页(&N)"),
        Item(kCmdOpenLocalFile, "打开(&O)..."), Separator(), Item(kCmdSavePage, "保存网页(&S)..."),
        Item(kCmdPagePicture, "网页截图(&A)"), Separator(), Item(kCmdCloseActiveTab, "关闭当前标签(&C)"),
        Item(kCmdCloseEveryTab, "关闭所有标签"), Item(kCmdReopenClosedPage, "恢复上次关闭的网页(&R)"), Separator(),
        Item(kCmdEditPage, "编辑网页"), Item(kCmdPageSetup, "打印设置(&U)..."), Item(kCmdPrint, "打印(&P)"),
        Item(kCmdPrintPreview, "打印预览(&V)"), Item(kCmdPageProperties, "网页属性"), Separator(),
        Check(kCmdWorkOffline, "脱机工作(&W)"), Item(kCmdExit, "退出浏览器(&X)")}},
      {QStringLiteral("编辑(&E)"),
       kCmdOpenEditMenu,
       {Item(kCmdCut, "剪切(&T)"), Item(kCmdCopy, "复制(&C)"), Item(kCmdPaste, "粘贴(&P)"), Separator(),
        Item(kCmdSelectAll, "全选(&A)"), Separator(), Check(kCmdToggleFindBar, "查找(&F)")}},
      {QStringLiteral("查看(&V)"),
       kCmdOpenViewMenu,
       {Submenu("工具栏(&T)",
                {Check(kCmdToggleMainToolBar, "主工具栏(&M)"), Check(kCmdToggleAddressBar, "地址栏(&A)"),
                 Check(kCmdToggleSearchBar, "搜索栏(&S)"), Check(kCmdToggleFavoritesBar, "收藏栏(&F)"),
                 Check(kCmdToggleExpansionBar, "扩展栏(&E)"), Check(kCmdToggleTabStrip, "标签栏(&B)"),
                 Check(kCmdToggleFindBar, "查找栏(&D)"), Check(kCmdToggleStatusBar, "状态栏(&U)"), Separator(),
                 Check(kCmdToggleSideBar, "侧边栏(&I)")}),
        Separator(), Item(kCmdStop, "停止加载(&P)"), Item(kCmdStopAll, "停止全部"), Item(kCmdRefresh, "刷新网页(&R)"),
        Item(kCmdRefreshCompletely, "彻底刷新"), Item(kCmdRefreshAll, "刷新全部"), Separator(),
        Submenu("文字大小(&X)",
                {Check(kCmdTextLargest, "最大(&G)"), Check(kCmdTextLargest + 1, "较大(&L)"),
                 Check(kCmdTextLargest + 2, "中等(&M)"), Check(kCmdTextLargest + 3, "较小(&S)"),
                 Check(kCmdTextSmallest, "最小(&A)")}),
        Submenu("缩放(&Z)",
                {Item(kCmdZoomIn, "放大(&I)"), Item(kCmdZoomOut, "缩小(&O)"), Item(kCmdZoomReset, "还原(&R)"),
                 Separator(), Check(kCmdZoom30, "30%"), Check(kCmdZoom30 + 1, "50%"), Check(kCmdZoom30 + 2, "70%"),
                 Check(kCmdZoom30 + 3, "100%"), Check(kCmdZoom30 + 4, "130%"), Check(kCmdZoom30 + 5, "150%"),
                 Check(kCmdZoom30 + 6, "200%"), Check(kCmdZoom400, "400%")}),
        Submenu("编码(&D)", {Check(kCmdEncodingGbk, "简体中文(GBK)"), Check(kCmdEncodingBig5, "繁体中文(Big5)"),
                             Check(kCmdEncodingUtf8, "Unicode(UTF-8)")}),
        Submenu("网页元素(&E)",
                {Check(kCmdToggleImages, "显示图片"), Check(kCmdToggleVideos, "播放视频"),
                 Check(kCmdToggleScripts, "运行脚本"), Check(kCmdToggleActiveX, "ActiveX控件"),
                 Check(kCmdToggleJava, "Java小程序")}),
        Separator(), Item(kCmdViewSource, "查看源码"), Check(kCmdFullScreenMenu, "全屏显示(&U)")}},
      {QStringLiteral("收藏(&A)"),
       kCmdOpenFavoritesMenu,
       {Item(kCmdAddFavorite, "添加到收藏夹(&A)"), Item(kCmdOrganizeFavorites, "整理收藏夹(&O)...")}},
      {QStringLiteral("工具(&T)"),
       kCmdOpenToolsMenu,
       {Submenu("广告过滤(&B)",
                {Check(kCmdAdFilterMenu, "启用广告过滤"), Separator(), Check(kCmdBlockPopAd, "拦截弹出窗口"),
                 Check(kCmdBlockFlyAd, "拦截浮动广告"), Check(kCmdBlockAdCode, "拦截广告脚本"), Separator(),
                 Item(kCmdAdFilterSection, "广告过滤设置...")}),
        Item(kCmdFillForm, "填写当前表单"), Item(kCmdSaveForm, "保存当前表单"), Item(kCmdOpenFormPage, "表单管理..."),
        Separator(), Item(kCmdDownloadManager, "打开下载管理器"), Item(kCmdCleanTraces, "清理上网痕迹(&C)..."),
        Item(kCmdSetDefaultBrowser, "设为默认浏览器"), Separator(), Item(kCmdOptions, "Vello选项..."),
        Item(kCmdInternetOptions, "Internet选项...")}},
      {QStringLiteral("帮助(&H)"),
       kCmdOpenHelpMenu,
       {Item(kCmdHelp, "帮助(&H)"), Item(kCmdHomeSite, "访问官方网站"), Separator(), Item(kCmdAbout, "关于我们")}},
  };
}

void CollectCommands(const QList<MenuEntry>& entries, QSet<int>& ids) {
  for (const MenuEntry& entry : entries) {
    // A command listed in two menus, such as the find bar's toggle under the edit menu and again
    // in the toolbar submenu, is kept once by the set.
    if (entry.kind == MenuEntry::Kind::kCommand) ids.insert(entry.id);
    // The recursion reaches submenus at any depth; entries without children return at once.
    CollectCommands(entry.children, ids);
  }
}

}  // namespace

const QList<MenuDefinition>& Menus() {
  // Initialized once on the first call, and the returned reference stays valid until the program
  // exits.
  static const QList<MenuDefinition> menus = Build();
  return menus;
}

QSet<int> Commands() {
  // The set is built fresh on each call from the cached menus.
  QSet<int> ids;
  for (const MenuDefinition& menu : Menus()) CollectCommands(menu.entries, ids);
  return ids;
}

}  // namespace frame_menus
