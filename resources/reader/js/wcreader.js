// The article page's own functions: the extracted block with its expand and
// hide buttons, the font size and the audio and video lists (the theme's
// colours are written into the page; the application's script world asks
// the synchronous questions). Loaded from the resource scheme only.
(function () {
  'use strict';
  function byId(id) { return document.getElementById(id); }
  function show(el, on) { if (el) el.classList.toggle('yw-hidden', !on); }

  window.BJA_setHtmlFontSize = function (size) {
    var n = parseInt(size, 10);
    if (n > 0) document.body.style.fontSize = n + 'px';
    return n;
  };

  // One JSON object {content}; 1 shown, 0 already there, -1 no content, -2 no place.
  window.app_addExtractContent = function (info) {
    var html = info && typeof info.content === 'string' ? info.content : '';
    if (!html) return -1;
    var box = byId('yw-extract');
    if (!box) return -2;
    if (box.getAttribute('data-filled') === '1') return 0;
    box.innerHTML = html;
    box.setAttribute('data-filled', '1');
    show(byId('yw-expand'), false);
    show(byId('yw-hide'), true);
    show(box, true);
    return 1;
  };

  function parseList(text) {
    var list = [];
    var item = /\{([^{}]*)\}/g, field = /(url|name|cover|pic):"((?:[^"\\]|\\.)*)"/g, m, f;
    while ((m = item.exec(text || '')) !== null) {
      var entry = {};
      field.lastIndex = 0;
      while ((f = field.exec(m[1])) !== null) {
        try { entry[f[1]] = JSON.parse('"' + f[2] + '"'); } catch (e) {}
      }
      if (entry.url) list.push(entry);
    }
    return list;
  }
  function webOnly(url) { return /^https?:\/\//i.test(url || ''); }

  function players() {
    var box = byId('yw-players');
    if (!box) return;
    [['yw-aplayer-list', 'audio'], ['yw-dplayer-list', 'video']].forEach(function (kind) {
      var el = byId(kind[0]);
      parseList(el ? el.textContent : '').forEach(function (entry) {
        if (!webOnly(entry.url)) return;
        var media = document.createElement(kind[1]);
        media.controls = true;
        media.preload = 'none';
        media.src = entry.url;
        var pic = entry.cover || entry.pic;
        if (kind[1] === 'video' && webOnly(pic)) media.poster = pic;
        if (entry.name) {
          var label = document.createElement('div');
          label.textContent = entry.name;
          box.appendChild(label);
        }
        box.appendChild(media);
      });
    });
  }

  document.addEventListener('DOMContentLoaded', function () {
    var body = document.body;
    var extract = byId('yw-extract');
    if (body.getAttribute('data-show-expand') === '1' && extract && extract.textContent.trim().length > 0) {
      show(byId('yw-expand'), true);
    }
    if (body.getAttribute('data-show-extract') === '1') show(extract, true);
    byId('yw-expand').addEventListener('click', function () {
      show(extract, true); show(byId('yw-expand'), false); show(byId('yw-hide'), true);
    });
    byId('yw-hide').addEventListener('click', function () {
      show(extract, false); show(byId('yw-hide'), false); show(byId('yw-expand'), true);
    });
    var comment = byId('yw-comment');
    if (comment && !comment.getAttribute('href')) comment.remove();
    players();
  });
})();
