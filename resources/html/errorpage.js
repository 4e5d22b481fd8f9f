// Error pages: show the failed address and offer to load it again.
// The failed address is everything after the first "?" of this page's own address.
(function () {
  'use strict';

  var RELOADABLE = ['http:', 'https:', 'ftp:', 'file:'];

  function failedAddress() {
    var href = String(window.location.href);
    var q = href.indexOf('?');
    return q < 0 ? '' : href.slice(q + 1);
  }

  // Percent-decoded for reading. Scheme and host stay as they are, and control and
  // direction characters stay encoded, so the text cannot pose as another site.
  function forDisplay(addr) {
    var m = /^[a-z][a-z0-9+.\-]*:(\/\/[^\/?#]*)?/i.exec(addr);
    var head = m ? m[0] : '';
    var rest = addr.slice(head.length);
    var text = rest;
    try { text = decodeURIComponent(rest); } catch (e) { text = rest; }
    return (head + text).replace(/[\u0000-\u001f\u007f-\u009f\u061c\u200b-\u200f\u202a-\u202e\u2060-\u2069\ufeff]/g,
      function (ch) { return encodeURIComponent(ch); });
  }

  // The address to reload, or "" when it is not a web or file address.
  function reloadTarget(addr) {
    if (!addr) return '';
    var url;
    try { url = new URL(addr); } catch (e) { return ''; }
    return RELOADABLE.indexOf(url.protocol) < 0 ? '' : url.href;
  }

  // Root of the failed site, for http and https addresses that are not already the root.
  function siteRoot(addr) {
    var target = reloadTarget(addr);
    if (!target) return '';
    var url = new URL(target);
    if (url.protocol !== 'http:' && url.protocol !== 'https:') return '';
    var root = url.origin + '/';
    return root === url.href ? '' : root;
  }

  function init() {
    var addr = failedAddress();

    var box = document.getElementById('errUrlBox');
    var text = document.getElementById('errUrl');
    if (addr && box && text) {
      text.textContent = forDisplay(addr);
      box.hidden = false;
    }

    var retry = document.getElementById('errRetry');
    var target = reloadTarget(addr);
    if (retry && target) {
      retry.setAttribute('href', target);
      retry.hidden = false;
    }

    var root = document.getElementById('errSiteRoot');
    var rootUrl = siteRoot(addr);
    if (root && rootUrl) {
      root.setAttribute('href', rootUrl);
      root.hidden = false;
    }
  }

  // Called by the program while the browser works offline.
  window.showOffline = function () {
    var hint = document.getElementById('errOffline');
    if (hint) hint.hidden = false;
  };

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', init);
  } else {
    init();
  }
})();
