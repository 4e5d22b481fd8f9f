// Start page: search box and the site tile grid.
(function () {
  'use strict';

  function note(text) {
    var el = document.getElementById('searchNote');
    if (el) el.textContent = text;
  }

  function onSearch(ev) {
    ev.preventDefault();
    var input = document.getElementById('searchText');
    var text = input ? input.value.trim() : '';
    if (!text) {
      if (input) input.focus();
      return;
    }
    if (typeof window.VelloSearch !== 'function') {
      note('搜索功能暂不可用');
      return;
    }
    note('');
    try {
      window.VelloSearch(text);
    } catch (e) {
      note('搜索失败，请稍后重试');
    }
  }

  // Marks tiles of tag `tag` in list `listId` with class "hover" while the mouse is
  // over them; tiles with class `skipClass` are left alone.
  window.mouseHover = function (listId, tag, skipClass) {
    var list = document.getElementById(listId);
    if (!list) return;
    var items = list.getElementsByTagName(tag);
    for (var i = 0; i < items.length; i++) {
      var item = items[i];
      if (skipClass && item.classList.contains(skipClass)) continue;
      item.addEventListener('mouseenter', function () { this.classList.add('hover'); });
      item.addEventListener('mouseleave', function () { this.classList.remove('hover'); });
    }
  };

  // Empty tiles open the site editor once it exists.
  window.addSite = function () {
    var list = document.getElementById('site_list');
    if (!list) return;
    var empty = list.querySelectorAll('li.add-site');
    for (var i = 0; i < empty.length; i++) {
      var li = empty[i];
      if (!li.title) li.title = '添加网站';
      li.addEventListener('click', function () {
        if (typeof window.popBoxShow === 'function') window.popBoxShow(this.id);
      });
    }
  };

  function init() {
    var form = document.getElementById('searchForm');
    if (form) form.addEventListener('submit', onSearch);
    window.mouseHover('site_list', 'li', 'add-site');
    window.addSite();
  }

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', init);
  } else {
    init();
  }
})();
