// Entry module of the wide layout; the frame mounts into #app.
const app = document.getElementById('app');
if (app) app.textContent = 'Tarnwick';
