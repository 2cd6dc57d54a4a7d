// MathJax 2.7's configuration: $...$ and \(...\) inline, no menu, no network.
window.MathJax = {
  tex2jax: { inlineMath: [['$', '$'], ['\\(', '\\)']], processEscapes: true },
  showMathMenu: false,
  messageStyle: 'none'
};
