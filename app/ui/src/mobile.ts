// Entry module of the touch layout.
const app = document.getElementById('app');
if (app) app.textContent = 'Tarnwick';
export {};
