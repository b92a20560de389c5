// Entry module of the designer alone.
const app = document.getElementById('app');
if (app) app.textContent = 'Tarnwick Simulator';
export {};
