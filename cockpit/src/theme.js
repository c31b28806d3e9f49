// Follows the console's light or dark style as Cockpit's own pages do: the shell keeps the choice
// ("auto", "light", "dark") in localStorage "shell:style" and announces changes with the event
// "cockpit-style"; "auto" follows the browser's colour scheme. PatternFly's dark theme applies
// under the class pf-theme-dark on the document element.
function apply(style) {
    const choice = style || localStorage.getItem('shell:style') || 'auto';
    const prefersDark = window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches;
    const dark = choice === 'dark' || (choice === 'auto' && prefersDark);
    document.documentElement.classList.toggle('pf-theme-dark', dark);
}

export function followConsoleTheme() {
    window.addEventListener('storage', event => {
        if (event.key === 'shell:style') apply();
    });
    window.addEventListener('cockpit-style', event => apply(event.detail && event.detail.style));
    if (window.matchMedia)
        window.matchMedia('(prefers-color-scheme: dark)').addEventListener('change', () => apply());
    apply();
}
