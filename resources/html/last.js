// Recovery page: the program fills "urlList" and acts on the buttons; the
// page itself only checks or clears every box of the list.
(function () {
  'use strict';

  function checkAll(checked) {
    var boxes = document.querySelectorAll('#urlList input[type=checkbox]');
    for (var i = 0; i < boxes.length; i++) boxes[i].checked = checked;
  }

  document.getElementById('selectAll').addEventListener('click', function () { checkAll(true); });
  document.getElementById('selectNone').addEventListener('click', function () { checkAll(false); });
})();
