// A Markdown document on the web: the page fetches its own address and
// renders the answer, then runs the calls of "yw-axios-ready".
(function () {
  'use strict';
  if (document.getElementById('yw-markdown') || !window.axios) return;
  document.addEventListener('DOMContentLoaded', function () {
    window.axios.get(window.location.href).then(function (r) {
      if (r.status >= 200 && r.status < 300 && window.ywRenderMarkdown) window.ywRenderMarkdown(r.data);
      if (window.ywRunCalls) window.ywRunCalls('yw-axios-ready');
    }).catch(function () {});
  });
})();
