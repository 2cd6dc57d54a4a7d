// Renders Markdown into "ywmdb": marked, then DOMPurify, so that no script
// or handler of the document reaches the page. The Base64 text comes from
// the element "yw-markdown"; a fetched document through ywRenderMarkdown.
(function () {
  'use strict';
  var allowed = { setupLatex: true, setupHighlight: true };
  // The named page functions ("setupLatex();") listed in an element's text.
  window.ywRunCalls = function (id) {
    var el = document.getElementById(id);
    var text = el ? el.textContent : '';
    var re = /([A-Za-z_]+)\(\);/g, m;
    while ((m = re.exec(text)) !== null) {
      if (allowed[m[1]] && typeof window[m[1]] === 'function') window[m[1]]();
    }
  };
  window.ywRenderMarkdown = function (text) {
    var box = document.getElementById('ywmdb');
    if (!box || !window.marked || !window.DOMPurify) return false;
    box.innerHTML = window.DOMPurify.sanitize(window.marked.parse(text || ''));
    if (window.hljs) box.querySelectorAll('pre code').forEach(function (b) { window.hljs.highlightBlock(b); });
    return true;
  };
  document.addEventListener('DOMContentLoaded', function () {
    var data = document.getElementById('yw-markdown');
    if (data && window.Base64) window.ywRenderMarkdown(window.Base64.decode(data.textContent.trim()));
    window.ywRunCalls('yw-doc-onload');
  });
})();
