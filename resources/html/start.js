// Start page: search box and the site tile grid.
(function () {
  'use strict';

  // The program reads the box when the search button is clicked (also by
  // Enter in the box) and searches or opens it; the page only stays put.
  function onSearch(ev) {
    ev.preventDefault();
    var input = document.getElementById('searchText');
    if (input && !input.value.trim()) input.focus();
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
