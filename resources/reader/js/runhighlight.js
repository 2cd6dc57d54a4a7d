// setupHighlight: highlights every code block, loading highlight.js on first use.
window.setupHighlight = function () {
  var run = function () {
    document.querySelectorAll('pre code').forEach(function (block) { window.hljs.highlightBlock(block); });
  };
  if (window.hljs) { run(); return; }
  if (document.getElementById('highlight-script')) return;
  var s = document.createElement('script');
  s.id = 'highlight-script';
  s.src = 'readerlunvex://app/lib/highlight.js';
  s.onload = run;
  document.head.appendChild(s);
};
document.addEventListener('DOMContentLoaded', function () { if (window.hljs) window.setupHighlight(); });
