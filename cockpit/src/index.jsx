import '@patternfly/react-core/dist/styles/base.css';
import '@patternfly/patternfly/patternfly-theme-dark.css';
import './page.css';

import { createRoot } from 'react-dom/client';
import cockpit from 'cockpit';

import { App } from './app.jsx';
import { followConsoleTheme } from './theme.js';

followConsoleTheme();
document.documentElement.lang = (cockpit.language || 'en').replace('_', '-');
createRoot(document.getElementById('app')).render(<App />);
