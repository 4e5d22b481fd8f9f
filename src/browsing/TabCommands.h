#pragma once

// Command identifiers used by the tab strip; they belong in the shared command table.
inline constexpr int kCmdNewTab = 40003;          // "新建标签(&T)"
inline constexpr int kCmdCloseTab = 32813;        // "关闭当前标签": the right-clicked tab
inline constexpr int kCmdCloseOtherTabs = 32866;  // "关闭其它标签"
inline constexpr int kCmdCloseAllTabs = 32814;    // "关闭所有标签"
inline constexpr int kCmdLockTabs = 32815;        // "锁定所有标签" ("TabLock")
inline constexpr int kCmdAddToFavorites = 32816;  // "添加到收藏夹"
inline constexpr int kCmdToggleHomePage = 32847;  // "设置为主页" / "从主页里删除"
