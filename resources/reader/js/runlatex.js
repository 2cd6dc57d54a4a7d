// setupLatex: loads MathJax 2.7 on first use, else typesets again.
window.setupLatex = function () {
  if (window.MathJax && window.MathJax.Hub) {
    window.MathJax.Hub.Queue(['Typeset', window.MathJax.Hub]);
    return;
  }
  if (document.getElementById('MathJax-script')) return;
  var s = document.createElement('script');
  s.id = 'MathJax-script';
  s.async = true;
  s.src = 'readerlunvex://app/lib/mathjax/MathJax.js?config=TeX-AMS_CHTML';
  document.head.appendChild(s);
};
