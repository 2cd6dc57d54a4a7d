// Highlights every code block once highlight.js has loaded.
document.addEventListener('DOMContentLoaded', function () {
  if (!window.hljs) return;
  document.querySelectorAll('pre code').forEach(function (block) { window.hljs.highlightBlock(block); });
});
