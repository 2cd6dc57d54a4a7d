// The source viewer: the Base64 text goes in as text, then highlight.js.
document.addEventListener('DOMContentLoaded', function () {
  var code = document.getElementById('lv-code');
  var data = document.getElementById('lv-source');
  if (!code || !data || !window.Base64) return;
  code.textContent = window.Base64.decode(data.textContent.trim());
  var language = code.getAttribute('data-language');
  if (language) code.className = language;
  if (window.hljs) window.hljs.highlightBlock(code);
});
