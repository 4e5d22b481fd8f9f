#pragma once

// The numeric command identifiers shared by menus, accelerators, bars, the
// tab strip, gestures, page scripts and other processes. Their values are
// stored in files and sent between processes: never renumber them.

// Favorites menu items carry identifiers below this one.
inline constexpr int kFirstNonFavoriteCommand = 20000;

// File
inline constexpr int kCmdNewTab = 40003;             // "新建标签(&T)"
inline constexpr int kCmdDuplicateTab = 40005;       // Ctrl+Shift+N
inline constexpr int kCmdOpenClipboard = 40006;
inline constexpr int kCmdOpenBlankTab = 32775;       // Ctrl+N
inline constexpr int kCmdOpenLocalFile = 40009;      // Ctrl+O
inline constexpr int kCmdSavePage = 40010;           // "保存网页(&S)..."
inline constexpr int kCmdPagePicture = 40011;        // "网页截图(&A)"
inline constexpr int kCmdCloseActiveTab = 40012;     // "关闭当前标签(&C)"
inline constexpr int kCmdCloseEveryTab = 32777;      // "关闭所有标签"
inline constexpr int kCmdReopenClosedPage = 40013;   // "恢复上次关闭的网页(&R)"
inline constexpr int kCmdPageSetup = 40014;          // "打印设置(&U)..."
inline constexpr int kCmdPrint = 40015;              // "打印(&P)"
inline constexpr int kCmdPrintPreview = 40016;       // "打印预览(&V)"
inline constexpr int kCmdPageProperties = 40018;     // "网页属性"
inline constexpr int kCmdWorkOffline = 40019;        // "脱机工作(&W)"
inline constexpr int kCmdExit = 40020;               // "退出浏览器(&X)"
inline constexpr int kCmdEditPage = 40033;           // "编辑网页"

// Edit
inline constexpr int kCmdCut = 40027;
inline constexpr int kCmdCopy = 40028;
inline constexpr int kCmdPaste = 40029;
inline constexpr int kCmdSelectAll = 40030;

// View: bars ("工具栏(&T)"), each toggling its "Rebar" or "SideBar" option
inline constexpr int kCmdToggleSideBar = 40034;      // Ctrl+Shift+S
inline constexpr int kCmdToggleFavoritesBar = 40035; // Ctrl+B
inline constexpr int kCmdToggleMainToolBar = 40036;
inline constexpr int kCmdToggleAddressBar = 40037;
inline constexpr int kCmdToggleSearchBar = 40038;
inline constexpr int kCmdToggleExpansionBar = 40039;
inline constexpr int kCmdToggleFindBar = 40040;      // Ctrl+F
inline constexpr int kCmdToggleTabStrip = 40041;
inline constexpr int kCmdToggleStatusBar = 40042;

// View: page
inline constexpr int kCmdTextLargest = 40044;        // "最大(&G)" .. 40048 "最小(&A)"
inline constexpr int kCmdTextSmallest = 40048;
inline constexpr int kCmdZoom30 = 40051;             // 40051 .. 40058: 30 % .. 400 %
inline constexpr int kCmdZoom400 = 40058;
inline constexpr int kCmdZoomIn = 40059;
inline constexpr int kCmdZoomOut = 40060;
inline constexpr int kCmdZoomReset = 40061;
inline constexpr int kCmdEncodingGbk = 40062;        // for pages that name no encoding
inline constexpr int kCmdEncodingBig5 = 40063;
inline constexpr int kCmdEncodingUtf8 = 40064;
inline constexpr int kCmdToggleImages = 40066;       // "ShowMap"
inline constexpr int kCmdToggleVideos = 40067;       // "ShowVedio"
inline constexpr int kCmdToggleActiveX = 40068;
inline constexpr int kCmdToggleScripts = 40069;      // "ExecScripts"
inline constexpr int kCmdToggleJava = 40070;
inline constexpr int kCmdStop = 40074;               // Ctrl+Esc; Esc
inline constexpr int kCmdStopAll = 40075;
inline constexpr int kCmdRefresh = 40076;
inline constexpr int kCmdRefreshKey = 32773;         // F5
inline constexpr int kCmdRefreshAll = 40078;         // Shift+F5
inline constexpr int kCmdViewSource = 40079;
inline constexpr int kCmdFullScreenMenu = 40080;
inline constexpr int kCmdRefreshCompletely = 40081;  // Ctrl+F5
inline constexpr int kCmdFullScreen = 32774;         // F11
inline constexpr int kCmdBack = 40121;               // Alt+Left; Backspace
inline constexpr int kCmdForward = 40122;            // Alt+Right

// Favorites
inline constexpr int kCmdAddFavorite = 40083;        // Ctrl+D
inline constexpr int kCmdOrganizeFavorites = 40085;

// Tools
inline constexpr int kCmdAdFilterMenu = 32781;
inline constexpr int kCmdAdFilterSection = 40102;    // options page at "m_ads"
inline constexpr int kCmdBlockPopAd = 40103;
inline constexpr int kCmdBlockFlyAd = 40104;
inline constexpr int kCmdBlockAdCode = 40105;
inline constexpr int kCmdAdFilterFirstExtra = 40106;
inline constexpr int kCmdAdFilterLastExtra = 40107;
inline constexpr int kCmdOpenFormPage = 40108;
inline constexpr int kCmdFillForm = 40109;           // Alt+Q
inline constexpr int kCmdSaveForm = 40110;           // Alt+L
inline constexpr int kCmdProxySection = 40111;       // options page at "m_proxy"
inline constexpr int kCmdReadProxyList = 40112;
inline constexpr int kCmdWriteProxyList = 40113;
inline constexpr int kCmdDownloadManager = 40116;
inline constexpr int kCmdSetDefaultBrowser = 40120;
inline constexpr int kCmdCleanTraces = 40099;
inline constexpr int kCmdOptions = 40100;            // "Vello选项..."
inline constexpr int kCmdInternetOptions = 40101;
inline constexpr int kCmdDownloadSection = 32808;    // options page at "m_download"

// Help
inline constexpr int kCmdHelp = 32861;               // F1
inline constexpr int kCmdHomeSite = 40007;           // Alt+Home
inline constexpr int kCmdAbout = 40090;              // "关于我们"

// Tabs
inline constexpr int kCmdPreviousTab = 32862;        // F2
inline constexpr int kCmdNextTab = 32863;            // F3, Ctrl+Tab
inline constexpr int kCmdStartPageTab = 32867;
inline constexpr int kCmdSelectTab1 = 40131;         // Ctrl+1 .. Ctrl+8: the first .. eighth tab
inline constexpr int kCmdSelectTab8 = 40138;
inline constexpr int kCmdSelectLastTab = 40139;      // Ctrl+9
// The tab strip's context menu, aimed at the right-clicked tab.
inline constexpr int kCmdCloseTab = 32813;           // "关闭当前标签"
inline constexpr int kCmdCloseOtherTabs = 32866;     // "关闭其它标签"
inline constexpr int kCmdCloseAllTabs = 32814;       // "关闭所有标签"
inline constexpr int kCmdLockTabs = 32815;           // "锁定所有标签" ("TabLock")
inline constexpr int kCmdAddToFavorites = 32816;     // "添加到收藏夹"
inline constexpr int kCmdToggleHomePage = 32847;     // "设置为主页" / "从主页里删除"

// Bars and focus
inline constexpr int kCmdAddressList = 32864;        // F4: the address bar's list
inline constexpr int kCmdNextPane = 32764;           // F6
inline constexpr int kCmdFocusAddress = 32819;       // Alt+D
inline constexpr int kCmdOpenFileMenu = 32848;       // Alt+F .. Alt+H: the menu bar's menus
inline constexpr int kCmdOpenEditMenu = 32849;
inline constexpr int kCmdOpenViewMenu = 32850;
inline constexpr int kCmdOpenFavoritesMenu = 32851;
inline constexpr int kCmdOpenToolsMenu = 32852;
inline constexpr int kCmdOpenHelpMenu = 32853;

// The address bar's buttons
inline constexpr int kCmdRefreshOrStop = 154;        // refresh, or stop while the page loads
inline constexpr int kCmdTypedAddresses = 169;       // the drop-down arrow: typed addresses
inline constexpr int kCmdAddressGo = 170;            // Go

// The address field's context menu
inline constexpr int kCmdPasteAndGo = 32831;         // "粘贴并打开(&O)"
inline constexpr int kCmdAddressCut = 32832;
inline constexpr int kCmdAddressCopy = 32833;
inline constexpr int kCmdAddressPaste = 32834;
inline constexpr int kCmdAddressDelete = 32835;
inline constexpr int kCmdAddressUndo = 32837;
inline constexpr int kCmdAddressSelectAll = 32838;
inline constexpr int kCmdCopyTitleAndAddress = 32885; // "复制页面标题和网址"

// The keyword field's context menu
inline constexpr int kCmdPasteAndSearch = 32839;     // "粘贴并搜索"
inline constexpr int kCmdSearchKeywords = 32840;     // "搜索"
inline constexpr int kCmdSearchCut = 32841;
inline constexpr int kCmdSearchCopy = 32842;
inline constexpr int kCmdSearchPaste = 32843;
inline constexpr int kCmdSearchDelete = 32844;
inline constexpr int kCmdSearchUndo = 32845;
inline constexpr int kCmdSearchSelectAll = 32846;

// The standard edit identifiers of the accelerator table.
inline constexpr int kCmdEditUndo = 0xE12B;
inline constexpr int kCmdEditCut = 0xE123;
inline constexpr int kCmdEditCopy = 0xE122;
inline constexpr int kCmdEditPaste = 0xE125;
